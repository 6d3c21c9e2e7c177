// The native audio device: SDL2 audio output (the driver SDL_AUDIODRIVER
// names, else the system's), mono 16-bit. SDL's audio thread pulls every
// buffer from the mixer, so a slow frame or a scene load never leaves a gap
// in a sound; play and stop take SDL's device lock for the moment they touch
// the mixer. Vibrations go to the first SDL haptic device that can rumble, if
// any.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/audio/audio_device.h"
#include "platform/audio/mixer.h"
#include "platform/audio/synth.h"

namespace engine {

class SdlAudioDevice final : public AudioDevice {
 public:
  static constexpr int kWantedRate = 48000;

  // Opens the output and synthesises the cues at its rate; nullptr (after
  // one information line) when there is no output.
  static std::unique_ptr<SdlAudioDevice> open();
  ~SdlAudioDevice() override;

  std::string_view name() const override { return "sdl"; }
  void play(const PlayedCue& cue) override;
  void stop_all() override;
  void vibrate(const Buzz& buzz) override;

  int rate() const { return rate_; }

 private:
  SdlAudioDevice() = default;
  bool start();
  void open_haptic();
  static void fill(void* self, uint8_t* stream, int bytes);

  uint32_t device_ = 0;
  int rate_ = 0;
  SoundBank sounds_;
  Mixer mixer_;  // shared with SDL's audio thread: touched only under the device lock
  void* haptic_ = nullptr;  // SDL_Haptic
};

}  // namespace engine
