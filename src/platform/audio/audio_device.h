// Where sound and vibration go: one AudioDevice per platform. SDL audio
// natively (platform/sdl/sdl_audio.h), Web Audio in the browser
// (platform/web/web_audio.h), and the silent headless device below, which
// records what it was asked to play so tests can check it.
#pragma once

#include <cstddef>
#include <deque>
#include <string_view>
#include <vector>

#include "platform/audio/cue.h"

namespace engine {

// A cue as it reaches the device: at which gain, in which frame, at which game time.
struct PlayedCue {
  Cue cue;
  float gain = 1.0f;
  long long frame = 0;
  double time = 0.0;
};

struct Buzz {
  Cue cue;
  Vibration vibration;
  long long frame = 0;
  double time = 0.0;
};

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  virtual std::string_view name() const = 0;
  virtual void play(const PlayedCue& cue) = 0;
  virtual void stop_all() = 0;
  // Does nothing where the device has no vibrator.
  virtual void vibrate(const Buzz& buzz) = 0;
  // False where nothing can be heard: the machine has no sound device.
  virtual bool heard() const { return true; }
};

// No sound at all; keeps the latest cues and vibrations (a bounded record,
// so an endless headless run does not grow). It stands in for a device in
// headless runs, tests and screenshots; made with no_device, it is what a
// window has where the machine has no sound device.
class HeadlessAudioDevice final : public AudioDevice {
 public:
  static constexpr size_t kKept = 4096;
  struct NoDevice {};

  HeadlessAudioDevice() = default;
  explicit HeadlessAudioDevice(NoDevice) : heard_(false) {}
  bool heard() const override { return heard_; }

  std::string_view name() const override { return "headless"; }
  void play(const PlayedCue& cue) override { keep(played_, cue); }
  void stop_all() override { ++stops_; }
  void vibrate(const Buzz& buzz) override { keep(buzzes_, buzz); }

  const std::deque<PlayedCue>& played() const { return played_; }
  const std::deque<Buzz>& buzzes() const { return buzzes_; }
  std::vector<Cue> cues() const;  // the played cues in order
  int stops() const { return stops_; }
  void clear() {
    played_.clear();
    buzzes_.clear();
    stops_ = 0;
  }

 private:
  template <class T>
  static void keep(std::deque<T>& list, const T& item) {
    if (list.size() == kKept) list.pop_front();
    list.push_back(item);
  }
  std::deque<PlayedCue> played_;
  std::deque<Buzz> buzzes_;
  int stops_ = 0;
  bool heard_ = true;
};

}  // namespace engine
