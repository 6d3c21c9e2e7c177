// The kit's colour codes, worked out while compiling.
#include <gtest/gtest.h>

#include "scenes/kit.h"

namespace {

using scenes::kit::hex;

TEST(KitColour, HexCodes) {
  struct Case {
    glm::vec4 got, want;
  };
  const Case cases[] = {
      {hex("#ff8000"), {1.0f, 128 / 255.0f, 0.0f, 1.0f}},
      {hex("#FF8000"), {1.0f, 128 / 255.0f, 0.0f, 1.0f}},  // either case
      {hex("11223344"), {0x11 / 255.0f, 0x22 / 255.0f, 0x33 / 255.0f, 0x44 / 255.0f}},  // '#' optional, alpha
      {hex("#1234"), {0x12 / 255.0f, 0x34 / 255.0f, 1.0f, 1.0f}},  // missing channels are full
      {hex("#f_zz00"), {15 / 255.0f, 0.0f, 0.0f, 1.0f}},  // a channel stops at its first non-digit
  };
  for (const Case& c : cases) {
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(c.got[i], c.want[i]) << i;
  }
  static_assert(scenes::kit::palette::paper == glm::vec4(1.0f));
}

}  // namespace
