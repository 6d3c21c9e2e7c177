/*
 * Expands a 64-bit seed into four 32-bit state words, then steps them to draw numbers. Each draw
 * advances the same state, so a repeatable run needs the same order of calls.
 */
#include "platform/core/random.h"

namespace engine {
namespace {
uint64_t splitmix64(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
uint32_t rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
}  // namespace

void Random::reseed(uint64_t seed) {
  uint64_t x = seed;
  uint64_t a = splitmix64(x), b = splitmix64(x);
  s_[0] = static_cast<uint32_t>(a);
  s_[1] = static_cast<uint32_t>(a >> 32);
  s_[2] = static_cast<uint32_t>(b);
  s_[3] = static_cast<uint32_t>(b >> 32);
  // An all-zero state would yield zeros forever, since xors, shifts and rotations cannot leave it.
  if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;
}

uint32_t Random::next_u32() {
  const uint32_t result = rotl(s_[1] * 5, 7) * 9;
  const uint32_t t = s_[1] << 9;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = rotl(s_[3], 11);
  return result;
}

int Random::range(int min, int max_exclusive) {
  if (max_exclusive <= min) return min;
  // Widened before subtracting to avoid int overflow. For range(1, 10) the span is 9, and a draw
  // of 2^31 picks 4, giving 5.
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max_exclusive) - min);
  // Multiply-shift maps 32 random bits onto the span without modulo bias worth noticing.
  const uint64_t pick = (static_cast<uint64_t>(next_u32()) * span) >> 32;
  return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(pick));
}

float Random::range(float min, float max) {
  const double unit = static_cast<double>(next_u32()) / 4294967295.0;  // [0, 1]
  return static_cast<float>(min + (static_cast<double>(max) - min) * unit);
}

}  // namespace engine
