// The canvas scaler's two modes: Expand keeps the whole reference resolution
// on the screen, MatchWidthOrHeight blends between width and height.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/engine.h"
#include "platform/ui/canvas.h"

namespace {

TEST(CanvasScaler, ExpandKeepsTheWholeReferenceOnScreenAndMatchBlends) {
  engine::Engine e;
  engine::CanvasScaler& scaler = e.create("Canvas").add<engine::CanvasScaler>();
  scaler.reference_resolution = {1920, 1080};
  const struct {
    glm::ivec2 screen;
    float expand, match_half;
  } cases[] = {
      {{1920, 1080}, 1.0f, 1.0f},
      {{1280, 720}, 2.0f / 3.0f, 2.0f / 3.0f},
      {{390, 844}, 390.0f / 1920.0f, std::sqrt((390.0f / 1920.0f) * (844.0f / 1080.0f))},
      {{2340, 1080}, 1.0f, std::sqrt(2340.0f / 1920.0f)},
  };
  for (const auto& c : cases) {
    scaler.mode = engine::CanvasScaler::Mode::Expand;
    const float expand = scaler.scale_factor(c.screen);
    EXPECT_NEAR(expand, c.expand, 1e-4f) << c.screen.x;
    EXPECT_LE(1920.0f * expand, static_cast<float>(c.screen.x) + 0.01f);
    EXPECT_LE(1080.0f * expand, static_cast<float>(c.screen.y) + 0.01f);
    scaler.mode = engine::CanvasScaler::Mode::MatchWidthOrHeight;
    EXPECT_NEAR(scaler.scale_factor(c.screen), c.match_half, 1e-4f) << c.screen.x;
  }
}

}  // namespace
