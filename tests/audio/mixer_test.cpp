// The mixer: sounds at their gains, summed, ended when done, the same in any
// chunking, voices stolen oldest first, and a limiter that never clips.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/audio/mixer.h"

using engine::Mixer;
using engine::Sound;

namespace {

Sound ramp(int length, float step = 0.01f) {
  Sound s{48000, {}};
  for (int i = 0; i < length; ++i) s.samples.push_back(step * static_cast<float>(i % 50));
  return s;
}

std::vector<float> mix(Mixer& m, int frames) {
  std::vector<float> out(static_cast<size_t>(frames));
  m.mix(out.data(), frames);
  return out;
}

}  // namespace

TEST(Mixer, PlaysEachSoundAtItsGainAndSumsThem) {
  const Sound a = ramp(100), b = ramp(60, 0.004f);
  Mixer m;
  m.play(a, 0.5f);
  m.play(b, 1.0f);
  EXPECT_EQ(m.playing(), 2);
  const std::vector<float> out = mix(m, 120);
  for (int i = 0; i < 120; ++i) {
    const float want = (i < 100 ? 0.5f * a.samples[i] : 0.0f) + (i < 60 ? b.samples[i] : 0.0f);
    ASSERT_FLOAT_EQ(out[i], want) << i;
  }
  EXPECT_EQ(m.playing(), 0);  // both ended inside the chunk
}

TEST(Mixer, ChunksJoinSeamlessly) {
  const Sound a = ramp(1000), b = ramp(700, 0.007f);
  Mixer whole, parts;
  for (Mixer* m : {&whole, &parts}) {
    m->play(a, 0.8f);
    m->play(b, 0.6f);
  }
  const std::vector<float> once = mix(whole, 1200);
  std::vector<float> pieces;
  for (int size : {1, 7, 256, 300, 636}) {
    const std::vector<float> piece = mix(parts, size);
    pieces.insert(pieces.end(), piece.begin(), piece.end());
  }
  EXPECT_EQ(once, pieces);
}

TEST(Mixer, SixteenthVoiceAndBeyondStealTheOldest) {
  const Sound longest = ramp(10000);
  Mixer m;
  m.play(longest, 1.0f);
  mix(m, 500);  // the first voice is now the furthest along
  for (int i = 1; i < Mixer::kVoices; ++i) m.play(longest, 1.0f);
  EXPECT_EQ(m.playing(), Mixer::kVoices);
  m.play(longest, 1.0f);
  EXPECT_EQ(m.playing(), Mixer::kVoices);
  // Every voice now started at the same time: they end together.
  mix(m, 10000 - 1);
  EXPECT_EQ(m.playing(), Mixer::kVoices);
  mix(m, 1);
  EXPECT_EQ(m.playing(), 0);
}

TEST(Mixer, SilentOrEmptyPlaysNothingAndStopAllEndsEverything) {
  const Sound empty{48000, {}};
  const Sound a = ramp(100);
  Mixer m;
  m.play(empty, 1.0f);
  m.play(a, 0.0f);
  m.play(a, -1.0f);
  EXPECT_EQ(m.playing(), 0);
  m.play(a, 1.0f);
  m.stop_all();
  for (float v : mix(m, 50)) ASSERT_EQ(v, 0.0f);
}

TEST(Mixer, LimiterLeavesQuietSoundsAloneAndNeverClips) {
  EXPECT_EQ(engine::soft_limit(0.5f), 0.5f);
  EXPECT_EQ(engine::soft_limit(-0.75f), -0.75f);
  float last = 0.0f;
  for (float x = 0.0f; x < 20.0f; x += 0.01f) {
    const float y = engine::soft_limit(x);
    ASSERT_LE(y, 1.0f) << x;
    ASSERT_GE(y, last) << x;  // louder in, never quieter out
    ASSERT_EQ(engine::soft_limit(-x), -y);
    last = y;
  }
  // Sixteen loud sounds at once still fit in 16 bits.
  Sound loud{48000, std::vector<float>(64, 0.9f)};
  Mixer m;
  for (int i = 0; i < Mixer::kVoices; ++i) m.play(loud, 1.0f);
  std::vector<int16_t> out(64);
  m.mix(out.data(), 64);
  for (int16_t v : out) {
    ASSERT_GT(v, 30000);
    ASSERT_LE(v, 32767);
  }
}
