// The showcase scene drawn whole: not blank, a few dozen draw calls, and its
// button cycling the camera effects. BANKDAY_SHOWCASE_PNG=<path> also saves
// the picture (docs/showcase.png is made that way).
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "gl_context.h"
#include "platform/sdl/png.h"
#include "platform/ui/graphic.h"
#include "scenes/showcase.h"

using namespace engine;
using render_test::RenderTest;

namespace {

gl::Pixels showcase_picture(Engine& e, int frames) {
  for (int i = 0; i < frames; ++i) e.step(1.0f / 60.0f);
  return render_test::GlContext::get().draw(e);
}

size_t distinct_colours(const gl::Pixels& p) {
  std::set<uint32_t> colours;
  for (size_t i = 0; i < p.rgba.size(); i += 4) {
    colours.insert(static_cast<uint32_t>(p.rgba[i] >> 3) << 10 | static_cast<uint32_t>(p.rgba[i + 1] >> 3) << 5 |
                   static_cast<uint32_t>(p.rgba[i + 2] >> 3));
  }
  return colours.size();
}

bool all_grey(const gl::Pixels& p) {
  for (size_t i = 0; i < p.rgba.size(); i += 4) {
    if (p.rgba[i] != p.rgba[i + 1] || p.rgba[i + 1] != p.rgba[i + 2]) return false;
  }
  return true;
}

}  // namespace

TEST_F(RenderTest, ShowcaseDrawsEveryKindInAFewDozenCallsAndItsButtonCyclesTheEffects) {
  Engine e({.screen_size = {1280, 720}});
  e.add_extra_scene({std::string(scenes::kShowcaseScene), scenes::build_showcase_scene});
  ASSERT_TRUE(e.load_scene_now(scenes::kShowcaseScene));
  const auto picture = showcase_picture(e, 45);
  if (const char* path = std::getenv("BANKDAY_SHOWCASE_PNG")) {
    EXPECT_TRUE(write_png(path, picture));
  }
  EXPECT_GT(distinct_colours(picture), 300u);
  const auto& stats = renderer().stats();
  EXPECT_GE(stats.draw_calls, 8);
  EXPECT_LE(stats.draw_calls, 40);
  EXPECT_EQ(stats.post_passes, 1);  // black and white at 0: a copy

  GameObject* button = e.find("ToggleEffect");
  ASSERT_NE(button, nullptr);
  button->get<Button>()->click();  // black and white
  EXPECT_FALSE(all_grey(showcase_picture(e, 1)));  // the UI on top keeps its colours
  EXPECT_EQ(renderer().stats().post_passes, 1);
  button->get<Button>()->click();  // greyscale
  showcase_picture(e, 1);
  EXPECT_EQ(renderer().stats().post_passes, 2);  // a copy and the grey pass
  button->get<Button>()->click();  // off again
  EXPECT_GT(distinct_colours(showcase_picture(e, 1)), 300u);
}
