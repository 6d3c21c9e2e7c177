#include "platform/sdl/sdl_audio.h"

#include <SDL2/SDL.h>

#include "platform/base/log.h"

namespace engine {

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::open() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::info(format("Sound: no audio output ({0}); playing silently", SDL_GetError()));
    return nullptr;
  }
  std::unique_ptr<SdlAudioDevice> device(new SdlAudioDevice());
  if (!device->start()) {
    Log::info(format("Sound: no audio output ({0}); playing silently", SDL_GetError()));
    device.reset();  // its destructor quits the subsystem again
    return nullptr;
  }
  device->open_haptic();
  return device;
}

bool SdlAudioDevice::start() {
  SDL_AudioSpec want{};
  want.freq = kWantedRate;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 480;  // 10 ms at 48 kHz: a tap is heard with the finger
  want.callback = &SdlAudioDevice::fill;
  want.userdata = this;
  SDL_AudioSpec have{};
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (device_ == 0) return false;
  // Still paused: the audio thread does not call fill() before this is done.
  rate_ = have.freq;
  sounds_ = synthesise_all(rate_);
  mixer_.reserve(have.samples);
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void SdlAudioDevice::open_haptic() {
  if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) return;
  for (int i = 0; i < SDL_NumHaptics() && !haptic_; ++i) {
    SDL_Haptic* haptic = SDL_HapticOpen(i);
    if (!haptic) continue;
    if (SDL_HapticRumbleSupported(haptic) == SDL_TRUE && SDL_HapticRumbleInit(haptic) == 0) {
      haptic_ = haptic;
    } else {
      SDL_HapticClose(haptic);
    }
  }
  if (!haptic_) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
}

SdlAudioDevice::~SdlAudioDevice() {
  if (device_ != 0) SDL_CloseAudioDevice(device_);  // stops the audio thread first
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  if (haptic_) {
    SDL_HapticClose(static_cast<SDL_Haptic*>(haptic_));
    SDL_QuitSubSystem(SDL_INIT_HAPTIC);
  }
}

void SdlAudioDevice::fill(void* self, uint8_t* stream, int bytes) {
  // SDL holds the device lock around this call.
  static_cast<SdlAudioDevice*>(self)->mixer_.mix(reinterpret_cast<int16_t*>(stream), bytes / 2);
}

void SdlAudioDevice::play(const PlayedCue& cue) {
  SDL_LockAudioDevice(device_);
  mixer_.play(sounds_[cue_index(cue.cue)], cue.gain);
  SDL_UnlockAudioDevice(device_);
}

void SdlAudioDevice::stop_all() {
  SDL_LockAudioDevice(device_);
  mixer_.stop_all();
  SDL_UnlockAudioDevice(device_);
}

void SdlAudioDevice::vibrate(const Buzz& buzz) {
  // A rumble is one pulse: the pattern's whole length at a strength that
  // tells a double buzz from a single one.
  if (!haptic_) return;
  const float strength = buzz.vibration.pulses > 1 ? 0.8f : 0.5f;
  SDL_HapticRumblePlay(static_cast<SDL_Haptic*>(haptic_), strength, static_cast<Uint32>(buzz.vibration.total_ms()));
}

}  // namespace engine
