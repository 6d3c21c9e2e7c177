// The native audio device: SDL2 audio output (the driver SDL_AUDIODRIVER
// names, else the system's), mono 16-bit, fed from the game's thread through
// SDL's queue: once a frame the mixer tops the queue up a little ahead of the
// device while anything plays. Vibrations go to the first SDL haptic device
// that can rumble, if any.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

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
  void update(float dt) override;

  int rate() const { return rate_; }

 private:
  SdlAudioDevice(uint32_t device, int rate, int buffer_frames);

  uint32_t device_;
  int rate_;
  int buffer_frames_;
  SoundBank sounds_;
  Mixer mixer_;
  std::vector<int16_t> chunk_;
  void* haptic_ = nullptr;  // SDL_Haptic
};

}  // namespace engine
