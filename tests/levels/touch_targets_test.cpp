// A lenient floor for what the player's-eye check (player_eye_levels_test)
// does not take yet, held upright as well as sideways: each level's bot plays
// it through the pointer, and at every press the object under the finger,
// and the print read to decide it, are measured as they show on the screen at
// that moment: a key a fingertip wide on the screen, a signing area whole and
// most of the width. A level whose marks pass the check leaves this list
// (its signing area's share of the width, which the check does not measure,
// stays).
#include <fnmatch.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "app/bots/bots.h"
#include "app/game_setup.h"
#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "scenes/atm_scene.h"
#include "scenes/bank_account_scene.h"
#include "scenes/drive_thru_scene.h"
#include "scenes/sign_contract_scene.h"
#include "support/bot_runner.h"
#include "support/log_capture.h"

namespace {

// A fingertip at 390 px across (a phone's width in web pixels): a key may be
// narrower one way, as long as it is this long the other.
constexpr float kFinger = 40.0f;
constexpr float kNarrowSide = 24.0f;

struct ScreenRect {
  glm::vec2 min{0.0f}, max{0.0f};
  glm::vec2 size() const { return max - min; }
  bool contains(glm::vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

// Where an object shows on the screen: its collider's box, else its mesh's
// unit box (a quad's flat square), projected by the main camera; z the
// nearest corner's distance.
struct Shown {
  ScreenRect rect;
  float depth = 0.0f;
};
std::optional<Shown> shown_rect(const engine::Engine& game, const engine::GameObject& o) {
  const engine::Camera* camera = engine::Camera::main(game);
  if (!camera) return std::nullopt;
  std::vector<glm::vec3> corners;
  if (const auto* collider = o.get<engine::Collider>(); collider && collider->enabled()) {
    const engine::Bounds b = collider->bounds();
    for (int i = 0; i < 8; ++i) {
      corners.push_back({(i & 1) ? b.max.x : b.min.x, (i & 2) ? b.max.y : b.min.y, (i & 4) ? b.max.z : b.min.z});
    }
  } else if (const auto* mesh = o.get<engine::MeshRenderer>()) {
    const glm::mat4 world = o.transform().local_to_world();
    const float depth = mesh->mesh == engine::Mesh::Quad ? 0.0f : 0.5f;
    for (int i = 0; i < 8; ++i) {
      const glm::vec4 local{(i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? depth : -depth, 1.0f};
      corners.push_back(glm::vec3(world * local));
    }
  } else {
    return std::nullopt;
  }
  Shown shown{{glm::vec2(std::numeric_limits<float>::max()), glm::vec2(std::numeric_limits<float>::lowest())},
              std::numeric_limits<float>::max()};
  for (const glm::vec3& c : corners) {
    const glm::vec3 s = camera->world_to_screen(c);
    if (s.z <= 0.0f) return std::nullopt;
    shown.rect.min = glm::min(shown.rect.min, glm::vec2(s));
    shown.rect.max = glm::max(shown.rect.max, glm::vec2(s));
    shown.depth = std::min(shown.depth, s.z);
  }
  return shown;
}

struct Level {
  std::string_view scene;
  bankday::BotTask (*play)(bankday::BotContext&);
  // Names (globs) of what the finger comes down on: each must be pressed at
  // least once, and be a fingertip's size each time.
  std::vector<const char*> targets;
  // Names (globs) of what the finger works across (a signing area), and the
  // share of the screen's shorter side (the width upright) each spans when
  // pressed.
  std::vector<const char*> wide;
  float wide_share = 0.0f;
  int frames = 60 * 60;
};

// The robbery, the vault, verification and the money counter pass the
// player's-eye check with their marks and are off this list; the ATM's keys
// and the drive-through's notes too.
const Level kLevels[] = {
    {scenes::kAtmScene, bankday::play_atm, {}, {"drawable"}, 0.6f},
    {scenes::kSignContractScene, bankday::play_sign_contract, {}, {"drawable"}, 0.55f},
    {scenes::kDriveThruScene, bankday::play_drive_thru, {}, {"drawable"}, 0.5f},
    {scenes::kBankAccountScene, bankday::play_bank_account, {"Key?", "Enter_keyCap"}, {}, 0.0f},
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

class TouchTargets : public ::testing::TestWithParam<Case> {
 protected:
  testing_support::LogCapture log;
  engine::Engine game;
};

TEST_P(TouchTargets, WhatTheFingerComesDownOnIsAFingertipWideAndOnTheScreen) {
  const Level& level = *GetParam().level;
  const glm::vec2 screen(GetParam().screen);
  game.set_screen_size(GetParam().screen);
  bankday::setup_game(game);
  ASSERT_TRUE(game.load_scene_now(level.scene));
  game.step(1.0f / 60.0f);

  std::map<std::string, int> presses;  // per target glob
  std::map<std::string, int> wide_presses;
  auto matches = [](const std::vector<const char*>& globs, const std::string& name) -> const char* {
    for (const char* g : globs) {
      if (fnmatch(g, name.c_str(), 0) == 0) return g;
    }
    return nullptr;
  };
  const std::string failure = testing_support::run_bot(game, level.play, level.frames, [&] {
    if (game.active_scene_name() != level.scene || !game.pointer().pressed()) return;
    const glm::vec2 at = game.pointer().position();
    // The nearest of the named objects under the finger: what it lands on.
    const engine::GameObject* hit = nullptr;
    Shown hit_shown;
    for (engine::GameObject* o : game.objects()) {
      if (!o->active_in_hierarchy() || (!matches(level.targets, o->name) && !matches(level.wide, o->name))) continue;
      const auto shown = shown_rect(game, *o);
      if (!shown || !shown->rect.contains(at) || (hit && shown->depth >= hit_shown.depth)) continue;
      hit = o;
      hit_shown = *shown;
    }
    if (!hit) return;
    const ScreenRect& rect = hit_shown.rect;
    if (const char* target = matches(level.targets, hit->name)) {
      // What of it is on the screen: a key's touch box may run a little past
      // the edge, as long as a fingertip's worth of it is on the screen.
      const glm::vec2 size = glm::min(rect.max, screen) - glm::max(rect.min, glm::vec2(0.0f));
      ++presses[target];
      EXPECT_GE(std::max(size.x, size.y), kFinger) << hit->name << " shows " << size.x << " x " << size.y << " px";
      EXPECT_GE(std::min(size.x, size.y), kNarrowSide) << hit->name << " shows " << size.x << " x " << size.y << " px";
    }
    if (const char* wide = matches(level.wide, hit->name)) {
      ++wide_presses[wide];
      EXPECT_TRUE(rect.min.x >= 0 && rect.min.y >= 0 && rect.max.x <= screen.x && rect.max.y <= screen.y)
          << hit->name << " shows whole: " << rect.min.x << "," << rect.min.y << " to " << rect.max.x << ","
          << rect.max.y;
      const float side = std::min(screen.x, screen.y);
      EXPECT_GE(rect.size().x, level.wide_share * side) << hit->name << " spans " << rect.size().x << " of " << side << " px";
    }
  });
  EXPECT_EQ(failure, "") << "the bot plays the level through at this size";
  for (const char* g : level.targets) EXPECT_GT(presses[g], 0) << "a press on " << g;
  for (const char* g : level.wide) EXPECT_GT(wide_presses[g], 0) << "a press on " << g;
}

INSTANTIATE_TEST_SUITE_P(PhoneShapes, TouchTargets, ::testing::ValuesIn(cases()), case_name);

}  // namespace
