// The mixer: plays several sounds at once, each at its own gain, into mono
// 16-bit samples, with a soft limit so a busy moment saturates gently instead
// of clipping. A device backend that is fed samples (SDL) owns one and calls
// mix() from the game's thread.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/audio/synth.h"

namespace engine {

class Mixer {
 public:
  static constexpr int kVoices = 16;

  // Starts `sound` (which must outlive its playing) at `gain`. With every
  // voice busy, the one that has played longest makes room.
  void play(const Sound& sound, float gain);
  void stop_all() { count_ = 0; }
  int playing() const { return count_; }

  // Room for mixing `frames` at a time without allocating (an audio thread
  // should not).
  void reserve(int frames) { scratch_.resize(static_cast<size_t>(frames)); }
  // The next `frames` samples of everything playing; finished sounds end.
  void mix(int16_t* out, int frames);
  void mix(float* out, int frames);

 private:
  struct Voice {
    const float* samples;
    int length;
    int position;
    float gain;
  };
  std::array<Voice, kVoices> voices_{};
  int count_ = 0;
  std::vector<float> scratch_;
};

// The limiter on one mixed sample: unchanged up to the knee, then bending
// smoothly towards full scale, never past it.
float soft_limit(float x);

}  // namespace engine
