// The glyph atlas's storage: pictures come back exactly as encoded, damaged
// data is refused rather than read past its end, and the committed atlas
// decodes into a picture whose glyph boxes hold their outlines.
#include <gtest/gtest.h>

#include <random>

#include "platform/gl/font_atlas.h"

using namespace engine::gl;

namespace {

std::vector<unsigned char> round_trip(const std::vector<unsigned char>& grey, int width, int height) {
  const std::vector<unsigned char> encoded = encode_atlas_pixels(grey, width, height);
  return decode_atlas_pixels(encoded.data(), encoded.size(), width, height);
}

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

TEST(FontAtlas, TheBakedAtlasDecodesWithEveryGlyphInItsBox) {
  const BakedAtlas& atlas = kBakedAtlas;
  const std::vector<unsigned char> grey = decode_atlas_pixels(atlas.pixels, atlas.pixels_size, atlas.width, atlas.height);
  ASSERT_EQ(grey.size(), static_cast<size_t>(atlas.width) * static_cast<size_t>(atlas.height));
  int glyphs = 0;
  for (const BakedFace* face : {&atlas.regular, &atlas.bold}) {
    for (int g = 0; g < face->glyph_count; ++g) {
      const BakedGlyph& glyph = face->glyphs[g];
      if (glyph.width == 0) continue;
      // Inside the outline (over 128) somewhere, and the padding's corner far outside it (near 0).
      int inside = 0;
      for (int y = glyph.y; y < glyph.y + glyph.height; ++y) {
        for (int x = glyph.x; x < glyph.x + glyph.width; ++x) inside += grey[static_cast<size_t>(y * atlas.width + x)] > 128;
      }
      EXPECT_GT(inside, 0) << "glyph " << glyph.codepoint;
      EXPECT_LT(grey[static_cast<size_t>(glyph.y * atlas.width + glyph.x)], 40) << "glyph " << glyph.codepoint;
      ++glyphs;
    }
  }
  EXPECT_GT(glyphs, 180);
}
