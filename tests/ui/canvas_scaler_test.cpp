// The canvas scaler's two modes: Expand keeps the whole reference resolution
// on the screen, MatchWidthOrHeight blends between width and height.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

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

// The kit's rule: a unit is the same CSS px on every screen, whatever its
// shape and pixel ratio; a canvas that keeps to the safe area lays out there.
TEST(CanvasScaler, ConstantPhysicalSizeKeepsAUnitTheSameCssPxAndTheSafeAreaIsTheRoot) {
  const struct {
    glm::ivec2 screen;
    float ratio;
    glm::vec4 insets;
  } cases[] = {{{390, 844}, 1, {}}, {{2532, 1170}, 3, {141, 0, 141, 63}}, {{1280, 800}, 1, {}}, {{844, 390}, 1, {47, 0, 47, 0}}};
  for (const auto& c : cases) {
    engine::Engine e;
    e.set_screen_size(c.screen);
    e.set_screen_traits({c.ratio, c.insets, false});
    engine::GameObject& o = e.create("Canvas");
    auto& canvas = o.add<engine::Canvas>();
    auto& scaler = o.add<engine::CanvasScaler>();
    scaler.mode = engine::CanvasScaler::Mode::ConstantPhysicalSize;
    scaler.css_px_per_unit = 0.5f;
    EXPECT_FLOAT_EQ(canvas.scale_factor(), 0.5f * c.ratio) << c.screen.x;
    scaler.min_canvas = {700.0f, 600.0f};  // every phone holds it at this unit
    EXPECT_FLOAT_EQ(canvas.scale_factor(), 0.5f * c.ratio) << c.screen.x;
    EXPECT_EQ(canvas.area().min, glm::vec2(0.0f));
    canvas.inside_safe_area = true;
    const engine::Rect area = canvas.area();
    EXPECT_NEAR(area.min.x * canvas.scale_factor(), c.insets.x, 1e-3f);
    EXPECT_NEAR(area.min.y * canvas.scale_factor(), c.insets.y, 1e-3f);
    EXPECT_NEAR(area.max.x * canvas.scale_factor(), c.screen.x - c.insets.z, 1e-2f);
    EXPECT_NEAR(area.max.y * canvas.scale_factor(), c.screen.y - c.insets.w, 1e-2f);
    // A window too small to hold that canvas shrinks the unit to fit it.
    e.set_screen_size(glm::ivec2(256, 144) * glm::ivec2(static_cast<int>(c.ratio)));
    EXPECT_NEAR(canvas.size().x, 256.0f * 600.0f / 144.0f, 0.1f);
    EXPECT_NEAR(canvas.size().y, 600.0f, 1e-2f) << "the height binds";
    e.set_screen_size(c.screen);
    // A child anchored to the bottom right corner sits at the safe area's corner.
    engine::GameObject& child = e.create("Corner", &o);
    child.add<engine::RectTransform>().place({1, 1}, {0, 0}, {10, 10}, {1, 1});
    EXPECT_NEAR(engine::ui_screen_rect(child).max.x, c.screen.x - c.insets.z, 1e-2f);
  }
}

}  // namespace
