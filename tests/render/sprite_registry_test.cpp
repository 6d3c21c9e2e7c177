/*
 * Checks the named sprite store and the functions that paint into an Image8, all in memory and
 * without drawing a frame. The store tests add, look up, modify and remove sprites by path,
 * watching the pointer, the version number and the log. The painting tests draw on a small image
 * and read single pixels back, so their coordinates are chosen to fall clearly inside or outside a
 * shape. Each test builds its own engine or images, but the log is shared, so log checks start
 * from a sequence mark.
 */
#include <gtest/gtest.h>

#include "platform/base/log.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/render/sprite.h"

using namespace engine;

namespace {

// Keeps only warnings, so lines of other levels logged after the mark do not upset a count.
std::vector<LogLine> warnings_since(uint64_t since) {
  std::vector<LogLine> out;
  for (const LogLine& line : Log::since(since)) {
    if (line.level == LogLevel::Warning) out.push_back(line);
  }
  return out;
}

TEST(Sprites, UnknownPathGivesNullAndOneWarningNamingIt) {
  Engine e;
  Sprites& sprites = Sprites::of(e);
  // The mark is taken after the engine is built and just before the load, so warnings logged
  // earlier are not counted.
  const uint64_t mark = Log::next_sequence();
  EXPECT_EQ(sprites.load("BankVerify/Characters/nobody"), nullptr);
  const auto warnings = warnings_since(mark);
  // Must be an ASSERT: warnings[0] below would read past the end of an empty list.
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].text.find("BankVerify/Characters/nobody"), std::string::npos);

  // Looking before loading stays quiet.
  const uint64_t quiet = Log::next_sequence();
  EXPECT_EQ(sprites.find("BankVerify/Characters/nobody"), nullptr);
  EXPECT_FALSE(sprites.contains("BankVerify/Characters/nobody"));
  EXPECT_TRUE(warnings_since(quiet).empty());
}

TEST(Sprites, ReplacingOrPaintingASpriteKeepsItAndChangesItsVersion) {
  Engine e;
  Sprites& sprites = Sprites::of(e);
  const Sprite& first = sprites.add("test/versioned", solid_image(4, 2, glm::vec4(1, 0, 0, 1)));
  // Copied by value, because replacing the sprite changes the version seen through `first` as
  // well.
  const unsigned v1 = first.version;
  EXPECT_EQ(sprites.load("test/versioned"), &first);
  EXPECT_EQ(first.image.width, 4);
  EXPECT_EQ(first.image.rgba.size(), 4u * 2u * 4u);

  const Sprite& again = sprites.add("test/versioned", solid_image(8, 8, glm::vec4(0, 1, 0, 1)));
  EXPECT_EQ(&again, &first);  // the renderer may hold the pointer
  EXPECT_EQ(again.image.width, 8);
  EXPECT_GT(again.version, v1);

  const unsigned v2 = again.version;
  Image8* canvas = sprites.modify("test/versioned");
  ASSERT_NE(canvas, nullptr);
  canvas->set_pixel(0, 0, glm::vec4(0, 0, 1, 1));
  EXPECT_GT(first.version, v2);
  EXPECT_EQ(first.image.pixel(0, 0), glm::vec4(0, 0, 1, 1));

  // Another sprite's first version is still new: versions never repeat.
  EXPECT_GT(sprites.add("test/other", Image8(1, 1)).version, first.version);
  EXPECT_EQ(sprites.modify("test/missing"), nullptr);
  EXPECT_TRUE(sprites.remove("test/versioned"));
  EXPECT_FALSE(sprites.contains("test/versioned"));
}

TEST(Painting, ShapesCoverTheirInsideAndLeaveTheOutside) {
  const glm::vec4 ink(1, 0, 0, 1);
  struct Case {
    const char* what;
    void (*paint)(Image8&, glm::vec4);
    glm::ivec2 inside, outside;
  };
  // The points also pin edge rules. The rectangle from 4,4 to 12,10 includes x 4 and y 9 but not x
  // 12, so its maximum is exclusive. The line's outside point 20,26 lies 6 / sqrt(2), about 4.2
  // pixels, from the diagonal.
  const Case cases[] = {
      {"rect", [](Image8& i, glm::vec4 c) { fill_rect(i, {4, 4}, {12, 10}, c); }, {4, 9}, {12, 9}},
      {"rounded rect corner", [](Image8& i, glm::vec4 c) { fill_rounded_rect(i, {0, 0}, {32, 32}, 10, c); }, {16, 1}, {0, 0}},
      {"circle", [](Image8& i, glm::vec4 c) { fill_circle(i, {16, 16}, 6, c); }, {16, 11}, {16, 9}},
      {"ring", [](Image8& i, glm::vec4 c) { stroke_circle(i, {16, 16}, 10, 2, c); }, {25, 16}, {16, 16}},
      {"line", [](Image8& i, glm::vec4 c) { draw_line(i, {2, 2}, {30, 30}, 3, c); }, {20, 20}, {20, 26}},
  };
  for (const Case& c : cases) {
    Image8 image(32, 32);
    c.paint(image, ink);
    EXPECT_EQ(image.alpha(c.inside.x, c.inside.y), 255) << c.what;
    EXPECT_EQ(image.alpha(c.outside.x, c.outside.y), 0) << c.what;
  }
}

TEST(Painting, MaxBlendInkDoesNotDarkenWhereItOverlapsItself) {
  const glm::vec4 half_ink(0, 0, 1, 0.5f);
  Image8 once(32, 32), twice(32, 32), over(32, 32);
  draw_line(once, {4, 16}, {28, 16}, 6, half_ink, Blend::Max);
  draw_line(twice, {4, 16}, {28, 16}, 6, half_ink, Blend::Max);
  draw_line(twice, {4, 16}, {28, 16}, 6, half_ink, Blend::Max);
  // Compares every byte, so the line's edges must not build up either, not just its middle.
  EXPECT_EQ(once.rgba, twice.rgba);
  // Half of 255 is 127.5, which a byte cannot hold, hence the tolerance of one step.
  EXPECT_NEAR(once.pixel(16, 16).a, 0.5f, 1.0f / 255.0f);

  draw_line(over, {4, 16}, {28, 16}, 6, half_ink);
  draw_line(over, {4, 16}, {28, 16}, 6, half_ink);
  // The second pass covers half of what the first left open: 0.5 + 0.5 * (1 - 0.5) = 0.75.
  EXPECT_NEAR(over.pixel(16, 16).a, 0.75f, 1.0f / 255.0f);  // ordinary blending piles up
}

TEST(Painting, OverBlendMixesColours) {
  Image8 image(2, 1, glm::vec4(1, 1, 1, 1));
  // The ink is opaque and the last argument halves its effect: white 1 and black 0 meet at 0.5,
  // while alpha stays 1.
  blend_pixel(image, 0, 0, glm::vec4(0, 0, 0, 1), 0.5f);
  const glm::vec4 grey = image.pixel(0, 0);
  EXPECT_NEAR(grey.r, 0.5f, 1.0f / 255.0f);
  EXPECT_EQ(grey.a, 1.0f);
  blend_pixel(image, 5, 0, glm::vec4(0, 0, 0, 1), 1.0f);  // outside: ignored
  EXPECT_EQ(image.pixel(1, 0), glm::vec4(1.0f));
}

TEST(Painting, GradientsAndPatternsSpanThePicture) {
  Image8 image(4, 5);
  vertical_gradient(image, glm::vec4(0, 0, 0, 1), glm::vec4(1, 1, 1, 1));
  EXPECT_EQ(image.pixel(2, 0), glm::vec4(0, 0, 0, 1));
  EXPECT_EQ(image.pixel(2, 4), glm::vec4(1, 1, 1, 1));
  // The end colours fall exactly on the first and last rows, so row 2 of 0 to 4 is halfway.
  EXPECT_NEAR(image.pixel(2, 2).r, 0.5f, 1.0f / 255.0f);
  horizontal_gradient(image, glm::vec4(1, 0, 0, 1), glm::vec4(0, 0, 1, 1));
  EXPECT_EQ(image.pixel(0, 3), glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(image.pixel(3, 3), glm::vec4(0, 0, 1, 1));

  const glm::vec4 a(1, 1, 1, 1), b(0, 0, 0, 1);
  checker(image, a, b, 2);
  EXPECT_EQ(image.pixel(0, 0), a);
  EXPECT_EQ(image.pixel(2, 0), b);
  EXPECT_EQ(image.pixel(2, 2), a);
  // The 4 spans a pair of stripes, not one: x 1 is still the first colour and x 2 already the
  // second.
  stripes(image, a, b, 4, /*vertical=*/true);
  EXPECT_EQ(image.pixel(1, 4), a);
  EXPECT_EQ(image.pixel(2, 0), b);

  Image8 grain(64, 64, glm::vec4(1));
  // A fixed seed keeps the count below the same from run to run.
  Random random(7);
  speckle(grain, random, glm::vec4(0, 0, 0, 1), 0.25f);
  int dark = 0;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) dark += grain.pixel(x, y).r < 0.5f ? 1 : 0;
  EXPECT_NEAR(dark, 1024, 150);  // a quarter of 4096 pixels
}

TEST(Painting, ReadyMadeCircleIsRoundAndSoftWhenAsked) {
  const Image8 hard = circle_image(32, glm::vec4(1));
  EXPECT_EQ(hard.alpha(16, 16), 255);
  EXPECT_EQ(hard.alpha(0, 0), 0);
  const Image8 soft = circle_image(32, glm::vec4(1), 1.0f);
  EXPECT_GT(soft.alpha(16, 16), 200);
  EXPECT_GT(soft.alpha(16, 8), 0);
  // Compares two points on one column, 8 and 2 pixels above the middle, so the exact falloff curve
  // is left open.
  EXPECT_LT(soft.alpha(16, 8), soft.alpha(16, 14));  // fades towards the edge
}

}  // namespace
