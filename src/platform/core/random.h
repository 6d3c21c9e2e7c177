// The game's one seeded random source. Integer draws exclude the upper bound
// (range(1, 10) gives 1..9); float draws include both bounds. The generator is
// our own (xoshiro128**), so a seed gives the same game natively and on the web.
#pragma once

#include <cstdint>

namespace engine {

class Random {
 public:
  explicit Random(uint64_t seed = 1) { reseed(seed); }
  void reseed(uint64_t seed);

  uint32_t next_u32();
  // Uniform in [min, max); returns min when max <= min.
  int range(int min, int max_exclusive);
  // Uniform in [min, max], both included.
  float range(float min, float max);
  // Uniform in [0, 1].
  float value() { return range(0.0f, 1.0f); }

 private:
  uint32_t s_[4]{};
};

}  // namespace engine
