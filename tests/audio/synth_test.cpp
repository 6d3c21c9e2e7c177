// The synthesised cues: each one is there, as loud as its table says, starts
// and ends without a click, sounds at its own pitch, and comes out the same at
// every start.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/synth.h"

using engine::Cue;

namespace {

constexpr int kRate = 48000;

struct Expected {
  Cue cue;
  double min_seconds, max_seconds;
  double low_hz, high_hz;  // pitch of the loudest 20 ms (0: noise, not checked)
};

// What a player should hear: clicks short and high, thuds low, the chime
// bright, the buzz low and rough, the fanfare and alarm long.
const Expected kExpected[] = {
    {Cue::Tap, 0.02, 0.06, 800, 2000},    {Cue::Key, 0.04, 0.12, 1000, 1400},
    {Cue::Pick, 0.05, 0.15, 400, 950},    {Cue::Drop, 0.08, 0.2, 60, 600},
    {Cue::Correct, 0.3, 0.8, 900, 2200},  {Cue::Wrong, 0.2, 0.45, 100, 700},
    {Cue::Coin, 0.2, 0.5, 900, 1500},     {Cue::Tick, 0.01, 0.04, 2000, 2800},
    {Cue::Stamp, 0.1, 0.3, 0, 0},         {Cue::Fanfare, 0.8, 1.5, 450, 1800},
    {Cue::Alarm, 0.8, 2.0, 600, 950},
};

// Pitch from zero crossings in the loudest 20 ms window: partials and noise
// raise it, so the ranges above only tell the registers apart.
double pitch_of_loudest_window(const engine::Sound& s) {
  const int window = s.rate / 50;
  int best = 0;
  double best_energy = -1.0;
  for (int start = 0; start + window <= static_cast<int>(s.samples.size()); start += window / 2) {
    double energy = 0.0;
    for (int i = start; i < start + window; ++i) energy += s.samples[i] * s.samples[i];
    if (energy > best_energy) {
      best_energy = energy;
      best = start;
    }
  }
  int crossings = 0;
  for (int i = best + 1; i < best + window && i < static_cast<int>(s.samples.size()); ++i) {
    if ((s.samples[i - 1] < 0.0f) != (s.samples[i] < 0.0f)) ++crossings;
  }
  return crossings / 2.0 / (static_cast<double>(window) / s.rate);
}

float peak(const engine::Sound& s) {
  float top = 0.0f;
  for (float v : s.samples) top = std::max(top, std::abs(v));
  return top;
}

}  // namespace

TEST(Synth, EveryCueHasItsLengthLoudnessAndPitch) {
  const engine::SoundBank bank = engine::synthesise_all(kRate);
  ASSERT_EQ(std::size(kExpected), static_cast<size_t>(engine::kCueCount));
  for (const Expected& e : kExpected) {
    const engine::Sound& s = bank[engine::cue_index(e.cue)];
    const std::string name(engine::cue_name(e.cue));
    EXPECT_EQ(s.rate, kRate) << name;
    EXPECT_GE(s.seconds(), e.min_seconds) << name;
    EXPECT_LE(s.seconds(), e.max_seconds) << name;
    EXPECT_NEAR(peak(s), engine::cue_info(e.cue).peak, 1e-4) << name;
    // No click at either end: the envelope rises from and falls to silence.
    EXPECT_LT(std::abs(s.samples.front()), 0.02f) << name;
    EXPECT_LT(std::abs(s.samples.back()), 0.02f) << name;
    if (e.high_hz > 0) {
      const double hz = pitch_of_loudest_window(s);
      EXPECT_GE(hz, e.low_hz) << name;
      EXPECT_LE(hz, e.high_hz) << name;
    }
  }
}

TEST(Synth, SameSamplesEveryTimeAndScaledToTheRate) {
  for (const engine::CueInfo& info : engine::all_cues()) {
    const engine::Sound a = engine::synthesise(info.cue, kRate);
    const engine::Sound b = engine::synthesise(info.cue, kRate);
    EXPECT_EQ(a.samples, b.samples) << info.name;
    const engine::Sound half = engine::synthesise(info.cue, kRate / 2);
    EXPECT_NEAR(half.seconds(), a.seconds(), 0.002) << info.name;
  }
}

TEST(Synth, CueNamesRoundTrip) {
  for (const engine::CueInfo& info : engine::all_cues()) {
    EXPECT_EQ(engine::cue_info(info.cue).name, info.name);
    ASSERT_TRUE(engine::cue_by_name(info.name).has_value()) << info.name;
    EXPECT_EQ(*engine::cue_by_name(info.name), info.cue);
  }
  EXPECT_FALSE(engine::cue_by_name("Correct").has_value());  // names are lower case
  EXPECT_FALSE(engine::cue_by_name("").has_value());
}
