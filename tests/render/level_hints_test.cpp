// Every level shows the kit's hint while its bot plays it, on both phone
// shapes: on something in view, drawn, and the hint moves on or leaves once
// the step it shows is taken. BANKDAY_TEST_PICTURES=DIR keeps the picture of
// each level's first hint (hint-<level>.png, -upright.png).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/bots/bots.h"
#include "app/game_setup.h"
#include "app/level_table.h"
#include "app/screen_point.h"
#include "platform/sdl/png.h"
#include "render/gl_context.h"
#include "scenes/hint.h"
#include "support/bot_runner.h"

namespace {

struct LevelShape {
  size_t level;  // index in the build list
  glm::ivec2 size;
};

class LevelHints : public render_test::RenderTest, public ::testing::WithParamInterface<LevelShape> {};

TEST_P(LevelHints, ShowOnSomethingInViewAndMoveOnOnceTaken) {
  const bankday::SceneEntry& row = bankday::build_list_table()[GetParam().level];
  const glm::vec2 screen(GetParam().size);
  engine::Engine game;
  game.set_screen_size(GetParam().size);
  bankday::setup_game(game);
  ASSERT_TRUE(game.load_scene_now(row.name));
  const std::string level(row.name);

  std::string first;       // the first target shown, by name
  int shown = 0;           // frames it has shown
  bool in_view = false;    // at one of them, in the picture
  bool pictured = false;
  bool moved_on = false;   // then something else, or nothing
  const std::string stuck = testing_support::run_bot(game, bankday::bot_for(row.name), 60 * 240, [&] {
    if (game.active_scene_name() != level) return;  // moved on to the next level
    const engine::GameObject* now = nullptr;
    for (scenes::kit::Hint* hint : game.find_all<scenes::kit::Hint>()) {
      if (hint->is_active_and_enabled() && hint->target()) now = hint->target();
    }
    if (first.empty() && now) first = now->name;
    if (first.empty() || moved_on) return;
    if (!now || now->name != first) {
      moved_on = true;
      return;
    }
    ++shown;
    const auto at = bankday::screen_point(*now);
    const bool seen = at && at->x >= 0 && at->y >= 0 && at->x <= screen.x && at->y <= screen.y;
    in_view = in_view || seen;
    // A moment after it shows (a camera on its way there has come), once.
    if (!seen || pictured || shown < 10) return;
    pictured = true;
    const engine::gl::Pixels picture = draw(game);
    EXPECT_EQ(picture.width, GetParam().size.x);
    if (const char* dir = std::getenv("BANKDAY_TEST_PICTURES")) {
      const bool upright = screen.y > screen.x;
      engine::write_png(std::string(dir) + "/hint-" + level + (upright ? "-upright" : "") + ".png", picture);
    }
  });
  ASSERT_EQ(stuck, "") << level;
  EXPECT_FALSE(first.empty()) << level << ": no hint showed";
  EXPECT_TRUE(in_view) << level << ": " << first << " was never in view while the hint showed it";
  EXPECT_TRUE(moved_on) << level << ": the hint on " << first << " stayed";
}

std::vector<LevelShape> every_level_and_shape() {
  std::vector<LevelShape> out;
  for (size_t i = 1; i < bankday::build_list_table().size(); ++i) {
    for (glm::ivec2 size : {glm::ivec2(844, 390), glm::ivec2(390, 844)}) out.push_back({i, size});
  }
  return out;
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelHints, ::testing::ValuesIn(every_level_and_shape()), [](const auto& param_info) {
  return std::string(bankday::build_list_table()[param_info.param.level].name) + (param_info.param.size.x > param_info.param.size.y ? "Sideways" : "Upright");
});

}  // namespace
