// The glyph atlas's storage: pictures come back exactly as encoded, damaged
// data is refused rather than read past its end, the committed boot picture
// and rest make a picture whose glyph boxes hold their outlines, each glyph
// in one of the two, and the rest, when it comes later, goes whole into the
// texture the boot picture went into, once.
#include <gtest/gtest.h>

#include <random>

#include "gl_context.h"
#include "platform/gl/font_atlas.h"
#include "platform/gl/font_picture.h"
#include "platform/gl/gpu.h"

using namespace engine::gl;
using render_test::RenderTest;

namespace {

std::vector<unsigned char> round_trip(const std::vector<unsigned char>& grey, int width, int height) {
  const std::vector<unsigned char> encoded = encode_atlas_pixels(grey, width, height);
  return decode_atlas_pixels(encoded.data(), encoded.size(), width, height);
}

// A small atlas in two pieces: the boot picture has a "glyph" in its left
// columns, the rest one in its right columns; `whole` is both.
struct TwoPieces {
  static constexpr int kWidth = 8, kHeight = 4;
  std::vector<unsigned char> boot_grey, rest_grey, whole;
  std::vector<unsigned char> boot, rest;  // encoded
  BakedAtlas atlas{};

  TwoPieces() : boot_grey(kWidth * kHeight, 0), rest_grey(kWidth * kHeight, 0) {
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < 3; ++x) boot_grey[static_cast<size_t>(y * kWidth + x)] = static_cast<unsigned char>(40 + 30 * x + y);
      for (int x = 4; x < kWidth; ++x) rest_grey[static_cast<size_t>(y * kWidth + x)] = static_cast<unsigned char>(200 - 20 * x - y);
    }
    whole = boot_grey;
    for (size_t i = 0; i < whole.size(); ++i) whole[i] = static_cast<unsigned char>(whole[i] + rest_grey[i]);
    boot = encode_atlas_pixels(boot_grey, kWidth, kHeight);
    rest = encode_atlas_pixels(rest_grey, kWidth, kHeight);
    atlas = {32, 4.0f, kWidth, kHeight, 1, boot.data(), boot.size(), {}, {}};  // steps of 1: stored as shown
  }
};

}  // namespace

TEST(FontAtlas, EveryPictureComesBackExactly) {
  std::mt19937 random(7);
  std::uniform_int_distribution<int> byte(0, 255);
  struct Case {
    const char* what;
    int width, height;
    std::vector<unsigned char> grey;
  };
  std::vector<Case> cases;
  cases.push_back({"all zero: runs longer than one count", 300, 7, std::vector<unsigned char>(2100, 0)});
  std::vector<unsigned char> noise(64 * 64);
  for (auto& v : noise) v = static_cast<unsigned char>(byte(random));
  cases.push_back({"noise: no guess is right, differences wrap", 64, 64, noise});
  // Extremes side by side: the guess clamps at 0 and 255.
  std::vector<unsigned char> stripes(33 * 9);
  for (size_t i = 0; i < stripes.size(); ++i) stripes[i] = (i / 3) % 2 ? 255 : 0;
  cases.push_back({"stripes of 0 and 255", 33, 9, stripes});
  // A smooth ramp ending in zeros, so the data ends in a run.
  std::vector<unsigned char> ramp(40 * 20, 0);
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 40; ++x) ramp[static_cast<size_t>(y * 40 + x)] = static_cast<unsigned char>(x * 6 + y);
  }
  cases.push_back({"ramp, then zeros to the end", 40, 20, ramp});
  cases.push_back({"one pixel", 1, 1, {200}});
  for (const Case& c : cases) EXPECT_EQ(round_trip(c.grey, c.width, c.height), c.grey) << c.what;

  // A distance field's smoothness is what the encoding relies on: a ramp shrinks to a fraction.
  EXPECT_LT(encode_atlas_pixels(ramp, 40, 20).size(), ramp.size() / 4);
}

TEST(FontAtlas, DamagedDataIsRefused) {
  std::vector<unsigned char> grey(16 * 4);
  for (size_t i = 0; i < grey.size(); ++i) grey[i] = static_cast<unsigned char>(i * 7 % 5 == 0 ? 0 : i);
  const std::vector<unsigned char> good = encode_atlas_pixels(grey, 16, 4);
  ASSERT_EQ(decode_atlas_pixels(good.data(), good.size(), 16, 4), grey);

  std::vector<unsigned char> longer = good;
  longer.push_back(9);
  const std::vector<unsigned char> run_too_long = {0, 255};   // 255 zeros for a 64-pixel picture
  const std::vector<unsigned char> empty_run = {0, 0, 0, 64};
  const std::vector<unsigned char> run_cut_off = {5, 0};
  struct Case {
    const char* what;
    std::vector<unsigned char> data;
    int width, height;
  };
  const Case cases[] = {
      {"cut short", std::vector<unsigned char>(good.begin(), good.end() - 1), 16, 4},
      {"bytes left over", longer, 16, 4},
      {"a run past the end", run_too_long, 16, 4},
      {"a run of no pixels", empty_run, 16, 4},
      {"a run without its length", run_cut_off, 16, 4},
      {"no data", {}, 16, 4},
      {"no picture size", good, 0, 4},
  };
  for (const Case& c : cases) EXPECT_TRUE(decode_atlas_pixels(c.data.data(), c.data.size(), c.width, c.height).empty()) << c.what;
}

TEST(FontAtlas, TheBakedPiecesMakeEveryGlyphInItsBoxEachGlyphInOnePiece) {
  const BakedAtlas& atlas = kBakedAtlas;
  const AtlasPicture picture(atlas, embedded_atlas_rest());
  ASSERT_TRUE(picture.whole());
  const std::vector<unsigned char>& grey = picture.grey();
  ASSERT_EQ(grey.size(), static_cast<size_t>(atlas.width) * static_cast<size_t>(atlas.height));
  const std::vector<unsigned char> boot = AtlasPicture(atlas).grey();
  ASSERT_EQ(boot.size(), grey.size());
  int glyphs = 0;
  int in_boot = 0;
  for (const BakedFace* face : {&atlas.regular, &atlas.bold}) {
    for (int g = 0; g < face->glyph_count; ++g) {
      const BakedGlyph& glyph = face->glyphs[g];
      if (glyph.width == 0) continue;
      // Inside the outline (over 128) somewhere, and the padding's corner far outside it (near 0).
      int inside = 0;
      int from_boot = 0;
      for (int y = glyph.y; y < glyph.y + glyph.height; ++y) {
        for (int x = glyph.x; x < glyph.x + glyph.width; ++x) {
          const auto i = static_cast<size_t>(y * atlas.width + x);
          inside += grey[i] > 128;
          from_boot += boot[i] == grey[i] && grey[i] != 0;
        }
      }
      EXPECT_GT(inside, 0) << "glyph " << glyph.codepoint;
      EXPECT_LT(grey[static_cast<size_t>(glyph.y * atlas.width + glyph.x)], 40) << "glyph " << glyph.codepoint;
      // Wholly in the boot picture or wholly left to the rest.
      const bool boot_glyph = from_boot > 0;
      for (int y = glyph.y; boot_glyph && y < glyph.y + glyph.height; ++y) {
        for (int x = glyph.x; x < glyph.x + glyph.width; ++x) {
          const auto i = static_cast<size_t>(y * atlas.width + x);
          ASSERT_EQ(boot[i], grey[i]) << "glyph " << glyph.codepoint << " is split between the pieces";
        }
      }
      in_boot += boot_glyph;
      ++glyphs;
    }
  }
  EXPECT_GT(glyphs, 180);
  // The boot picture is the few glyphs the boot scene draws (boot_atlas_test.cpp).
  EXPECT_GT(in_boot, 0);
  EXPECT_LT(in_boot, 20);
}

TEST(FontAtlas, TheRestComesInOnceAndOnlyWhole) {
  const TwoPieces pieces;
  AtlasPicture picture(pieces.atlas);
  EXPECT_EQ(picture.grey(), pieces.boot_grey);
  EXPECT_FALSE(picture.whole());
  const int before = picture.version();

  const std::vector<unsigned char> cut(pieces.rest.begin(), pieces.rest.end() - 1);
  std::vector<unsigned char> shorter_grey(pieces.rest_grey.begin(), pieces.rest_grey.end() - TwoPieces::kWidth);
  const std::vector<unsigned char> other_size = encode_atlas_pixels(shorter_grey, TwoPieces::kWidth, TwoPieces::kHeight - 1);
  const struct {
    const char* what;
    std::vector<unsigned char> data;
  } refused[] = {{"cut short", cut}, {"a picture of another size", other_size}, {"nothing", {}}};
  for (const auto& r : refused) {
    EXPECT_FALSE(picture.add_rest(r.data)) << r.what;
    EXPECT_EQ(picture.grey(), pieces.boot_grey) << r.what;
    EXPECT_FALSE(picture.whole()) << r.what;
    EXPECT_EQ(picture.version(), before) << r.what;
  }

  ASSERT_TRUE(picture.add_rest(pieces.rest));
  EXPECT_EQ(picture.grey(), pieces.whole);
  EXPECT_TRUE(picture.whole());
  EXPECT_EQ(picture.version(), before + 1);
  EXPECT_FALSE(picture.add_rest(pieces.rest)) << "the rest twice";
  EXPECT_EQ(picture.version(), before + 1);

  // Embedded, the rest is in from the start.
  const AtlasPicture embedded(pieces.atlas, pieces.rest);
  EXPECT_TRUE(embedded.whole());
  EXPECT_EQ(embedded.grey(), pieces.whole);

  // Stored in steps, each is shown at its step's middle.
  const std::vector<unsigned char> steps = {0, 1, 2, 31, 32, 0, 5, 1};
  const std::vector<unsigned char> encoded_steps = encode_atlas_pixels(steps, 4, 2);
  const BakedAtlas in_steps = {32, 4.0f, 4, 2, 8, encoded_steps.data(), encoded_steps.size(), {}, {}};
  EXPECT_EQ(AtlasPicture(in_steps).grey(), (std::vector<unsigned char>{0, 4, 12, 244, 252, 0, 36, 4}));

  // A boot picture that does not decode takes no rest either.
  BakedAtlas broken = pieces.atlas;
  broken.pixels_size -= 1;
  AtlasPicture none(broken);
  EXPECT_TRUE(none.grey().empty());
  EXPECT_FALSE(none.add_rest(pieces.rest));
}

namespace {

// The texture's grey values, read back through a framebuffer.
std::vector<unsigned char> texture_grey(GLuint texture, int width, int height) {
  GLint bound = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
  std::vector<unsigned char> grey;
  {
    const Framebuffer framebuffer = make_framebuffer(texture);
    std::vector<unsigned char> rgba(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    for (size_t i = 0; i < rgba.size(); i += 4) grey.push_back(rgba[i]);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(bound));
  return grey;
}

}  // namespace

TEST_F(RenderTest, TheRestOfTheGlyphsGoesIntoTheSameTextureOnce) {
  const TwoPieces pieces;
  AtlasPicture picture(pieces.atlas);
  TextureCache cache;
  cache.init(picture);
  const GLuint texture = cache.font();
  ASSERT_NE(texture, 0u);
  EXPECT_EQ(texture_grey(texture, TwoPieces::kWidth, TwoPieces::kHeight), pieces.boot_grey);

  engine::Engine game;
  const engine::Sprites& sprites = engine::Sprites::of(game);
  cache.use(sprites);
  const int uploads = cache.uploads();
  ASSERT_TRUE(picture.add_rest(pieces.rest));
  cache.use(sprites);
  EXPECT_EQ(cache.font(), texture);
  EXPECT_EQ(cache.uploads(), uploads + 1);
  EXPECT_EQ(texture_grey(texture, TwoPieces::kWidth, TwoPieces::kHeight), pieces.whole);
  cache.use(sprites);
  EXPECT_EQ(cache.uploads(), uploads + 1) << "uploaded again with nothing new";
}
