// Room to sign on a phone, held upright as well as sideways: each signing
// level's bot plays it through the pointer, and at every press on the signing
// area the area shows whole on the screen and across most of its shorter side.
// (What a player must read and touch is the player's-eye check's, in
// player_eye_levels_test; it does not measure a stroke's room.)
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/bots/bots.h"
#include "app/game_setup.h"
#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "scenes/atm_scene.h"
#include "scenes/drive_thru_scene.h"
#include "scenes/sign_contract_scene.h"
#include "support/bot_runner.h"
#include "support/log_capture.h"

namespace {

struct ScreenRect {
  glm::vec2 min{std::numeric_limits<float>::max()}, max{std::numeric_limits<float>::lowest()};
  glm::vec2 size() const { return max - min; }
  bool contains(glm::vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

// Where a signing area's canvas (a unit quad) shows on the screen.
std::optional<ScreenRect> shown_rect(const engine::Engine& game, const engine::GameObject& o) {
  const engine::Camera* camera = engine::Camera::main(game);
  if (!camera || !o.get<engine::MeshRenderer>()) return std::nullopt;
  const glm::mat4 world = o.transform().local_to_world();
  ScreenRect rect;
  for (int i = 0; i < 4; ++i) {
    const glm::vec4 corner{(i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, 0.0f, 1.0f};
    const glm::vec3 s = camera->world_to_screen(glm::vec3(world * corner));
    if (s.z <= 0.0f) return std::nullopt;
    rect.min = glm::min(rect.min, glm::vec2(s));
    rect.max = glm::max(rect.max, glm::vec2(s));
  }
  return rect;
}

struct Level {
  std::string_view scene;
  bankday::BotTask (*play)(bankday::BotContext&);
  // The share of the screen's shorter side (the width upright) the signing
  // area spans when pressed.
  float share = 0.0f;
};

const Level kLevels[] = {
    {scenes::kAtmScene, bankday::play_atm, 0.6f},
    {scenes::kSignContractScene, bankday::play_sign_contract, 0.55f},
    {scenes::kDriveThruScene, bankday::play_drive_thru, 0.5f},
};

struct Case {
  const Level* level;
  glm::ivec2 screen;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.level->scene << " at " << c.screen.x << "x" << c.screen.y; }

std::string case_name(const ::testing::TestParamInfo<Case>& info) {
  return std::string(info.param.level->scene) + (info.param.screen.x < info.param.screen.y ? "Upright" : "Sideways");
}

std::vector<Case> cases() {
  std::vector<Case> all;
  for (const Level& level : kLevels) {
    for (glm::ivec2 screen : {glm::ivec2(390, 844), glm::ivec2(844, 390)}) all.push_back({&level, screen});
  }
  return all;
}

class SigningRoom : public ::testing::TestWithParam<Case> {
 protected:
  testing_support::LogCapture log;
  engine::Engine game;
};

TEST_P(SigningRoom, TheSigningAreaShowsWholeAndAcrossMostOfTheScreen) {
  const Level& level = *GetParam().level;
  const glm::vec2 screen(GetParam().screen);
  game.set_screen_size(GetParam().screen);
  bankday::setup_game(game);
  ASSERT_TRUE(game.load_scene_now(level.scene));
  game.step(1.0f / 60.0f);

  int presses = 0;
  const std::string failure = testing_support::run_bot(game, level.play, 60 * 60, [&] {
    if (game.active_scene_name() != level.scene || !game.pointer().pressed()) return;
    for (engine::GameObject* o : game.objects()) {
      if (!o->active_in_hierarchy() || o->name != "drawable") continue;
      const auto rect = shown_rect(game, *o);
      if (!rect || !rect->contains(game.pointer().position())) continue;
      ++presses;
      EXPECT_TRUE(rect->min.x >= 0 && rect->min.y >= 0 && rect->max.x <= screen.x && rect->max.y <= screen.y)
          << "shows whole: " << rect->min.x << "," << rect->min.y << " to " << rect->max.x << "," << rect->max.y;
      const float side = std::min(screen.x, screen.y);
      EXPECT_GE(rect->size().x, level.share * side) << "spans " << rect->size().x << " of " << side << " px";
    }
  });
  EXPECT_EQ(failure, "") << "the bot plays the level through at this size";
  EXPECT_GT(presses, 0) << "a press on the signing area";
}

INSTANTIATE_TEST_SUITE_P(PhoneShapes, SigningRoom, ::testing::ValuesIn(cases()), case_name);

}  // namespace
