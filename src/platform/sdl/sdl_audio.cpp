#include "platform/sdl/sdl_audio.h"

#include <SDL2/SDL.h>

#include <algorithm>

#include "platform/core/log.h"

namespace engine {

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::open() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::info(format("Sound: no audio output ({0}); playing silently", SDL_GetError()));
    return nullptr;
  }
  SDL_AudioSpec want{};
  want.freq = kWantedRate;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 480;  // 10 ms at 48 kHz: a tap is heard with the finger
  SDL_AudioSpec have{};
  const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (device == 0) {
    Log::info(format("Sound: no audio output ({0}); playing silently", SDL_GetError()));
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  std::unique_ptr<SdlAudioDevice> out(new SdlAudioDevice(device, have.freq, have.samples));
  SDL_PauseAudioDevice(device, 0);
  return out;
}

SdlAudioDevice::SdlAudioDevice(uint32_t device, int rate, int buffer_frames)
    : device_(device), rate_(rate), buffer_frames_(buffer_frames), sounds_(synthesise_all(rate)) {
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
  SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  if (haptic_) {
    SDL_HapticClose(static_cast<SDL_Haptic*>(haptic_));
    SDL_QuitSubSystem(SDL_INIT_HAPTIC);
  }
}

void SdlAudioDevice::play(const PlayedCue& cue) { mixer_.play(sounds_[cue_index(cue.cue)], cue.gain); }

void SdlAudioDevice::stop_all() {
  mixer_.stop_all();
  SDL_ClearQueuedAudio(device_);
}

void SdlAudioDevice::vibrate(const Buzz& buzz) {
  // A rumble is one pulse: the pattern's whole length at a strength that
  // tells a double buzz from a single one.
  if (!haptic_) return;
  const float strength = buzz.vibration.pulses > 1 ? 0.8f : 0.5f;
  SDL_HapticRumblePlay(static_cast<SDL_Haptic*>(haptic_), strength, static_cast<Uint32>(buzz.vibration.total_ms()));
}

void SdlAudioDevice::update(float dt) {
  // Silence needs no samples (the device plays silence on an empty queue), so
  // a new cue starts right behind what is queued.
  if (mixer_.playing() == 0) return;
  const int queued = static_cast<int>(SDL_GetQueuedAudioSize(device_) / sizeof(int16_t));
  // Enough to last until the next frame, with room for a late one.
  const double ahead = std::clamp(1.5 * static_cast<double>(dt), 1.0 / 40.0, 0.1);
  const int target = buffer_frames_ + static_cast<int>(ahead * rate_);
  if (queued >= target) return;
  const int frames = target - queued;
  chunk_.resize(static_cast<size_t>(frames));
  mixer_.mix(chunk_.data(), frames);
  SDL_QueueAudio(device_, chunk_.data(), static_cast<Uint32>(frames * sizeof(int16_t)));
}

}  // namespace engine
