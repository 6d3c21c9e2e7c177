// The seeded random source: integer draws exclude the upper bound, float draws
// can reach both bounds, and a seed always gives the same sequence.
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <map>

#include "platform/core/random.h"

namespace {

// The generator is our own (so a seed plays the same natively and on the
// web), which lets a test pick its first 32-bit output: seeding runs one
// splitmix64 step, whose high half becomes the word the first output is made
// of. Undoing that step yields a seed for any wanted first output, so the
// exact ends of the float mapping can be tested without a stub.
uint64_t mul_inverse(uint64_t m) {
  uint64_t x = m;  // correct to 3 bits for odd m; each step doubles that
  for (int i = 0; i < 5; ++i) x *= 2 - m * x;
  return x;
}
uint32_t mul_inverse32(uint32_t m) {
  uint32_t x = m;
  for (int i = 0; i < 4; ++i) x *= 2 - m * x;
  return x;
}
uint64_t undo_xorshift(uint64_t y, int k) {
  uint64_t x = y;
  for (int i = 0; i < 64 / k + 1; ++i) x = y ^ (x >> k);
  return x;
}
uint32_t rotr(uint32_t x, int k) { return (x >> k) | (x << (32 - k)); }

uint64_t seed_for_first_output(uint32_t wanted) {
  // The output is rotl(w * 5, 7) * 9 of the word w.
  const uint32_t w = rotr(wanted * mul_inverse32(9), 7) * mul_inverse32(5);
  const uint64_t mixed = (static_cast<uint64_t>(w) << 32) | 0x2545F491u;
  uint64_t z = undo_xorshift(mixed, 31);
  z = undo_xorshift(z * mul_inverse(0x94D049BB133111EBull), 27);
  z = undo_xorshift(z * mul_inverse(0xBF58476D1CE4E5B9ull), 30);
  return z - 0x9E3779B97F4A7C15ull;
}

TEST(Random, FloatDrawsReachBothBoundsAndIntDrawsStopBelowTheUpperOne) {
  const struct {
    uint32_t first_output;
    float float_draw;  // range(2, 5)
    int int_draw;      // range(1, 10)
  } cases[] = {
      {0u, 2.0f, 1},
      {0xFFFFFFFFu, 5.0f, 9},
      {0x80000000u, 3.5f, 5},
  };
  for (const auto& c : cases) {
    const uint64_t seed = seed_for_first_output(c.first_output);
    EXPECT_EQ(engine::Random(seed).next_u32(), c.first_output) << "seed search";
    engine::Random for_float(seed);
    EXPECT_FLOAT_EQ(for_float.range(2.0f, 5.0f), c.float_draw);
    engine::Random for_int(seed);
    EXPECT_EQ(for_int.range(1, 10), c.int_draw);
  }
  engine::Random top(seed_for_first_output(0xFFFFFFFFu));
  EXPECT_EQ(top.value(), 1.0f) << "exactly the upper bound";
}

TEST(Random, ManyDrawsStayInRangeAndCoverIt) {
  engine::Random r(42);
  std::map<int, int> counts;
  for (int i = 0; i < 90000; ++i) counts[r.range(1, 10)]++;
  ASSERT_EQ(counts.size(), 9u) << "1 to 9, never 10";
  EXPECT_EQ(counts.begin()->first, 1);
  EXPECT_EQ(counts.rbegin()->first, 9);
  for (auto [value, n] : counts) EXPECT_NEAR(n, 10000, 500) << value;

  float low = 10.0f, high = -10.0f;
  for (int i = 0; i < 100000; ++i) {
    const float f = r.range(-2.0f, 3.0f);
    ASSERT_GE(f, -2.0f);
    ASSERT_LE(f, 3.0f);
    low = std::min(low, f);
    high = std::max(high, f);
  }
  EXPECT_LT(low, -1.99f);
  EXPECT_GT(high, 2.99f);

  // Degenerate and extreme ranges.
  EXPECT_EQ(r.range(5, 5), 5);
  EXPECT_EQ(r.range(5, 4), 5);
  EXPECT_EQ(r.range(7, 8), 7);
  for (int i = 0; i < 1000; ++i) {
    const int v = r.range(INT_MIN, INT_MAX);
    ASSERT_LT(v, INT_MAX);
  }
  EXPECT_EQ(r.range(1.5f, 1.5f), 1.5f);
}

TEST(Random, SameSeedSameSequence) {
  engine::Random a(7), b(7), c(8);
  std::array<uint32_t, 16> from_a{}, from_b{}, from_c{};
  for (size_t i = 0; i < from_a.size(); ++i) {
    from_a[i] = a.next_u32();
    from_b[i] = b.next_u32();
    from_c[i] = c.next_u32();
  }
  EXPECT_EQ(from_a, from_b);
  EXPECT_NE(from_a, from_c);
  a.reseed(7);
  EXPECT_EQ(a.next_u32(), from_a[0]) << "reseeding starts the sequence again";
}

}  // namespace
