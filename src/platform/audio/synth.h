// Synthesis of the cues: each one built from a few tones (with partials,
// pitch sweeps and decaying envelopes) and filtered noise, computed when the
// game starts at the device's sample rate. Deterministic: the same rate gives
// the same samples, and the game's random source is never touched.
#pragma once

#include <array>
#include <vector>

#include "platform/audio/cue.h"

namespace engine {

// One mono sound, samples in -1..1.
struct Sound {
  int rate = 0;
  std::vector<float> samples;
  double seconds() const { return rate > 0 ? static_cast<double>(samples.size()) / rate : 0.0; }
};

using SoundBank = std::array<Sound, kCueCount>;

Sound synthesise(Cue cue, int rate);
SoundBank synthesise_all(int rate);

}  // namespace engine
