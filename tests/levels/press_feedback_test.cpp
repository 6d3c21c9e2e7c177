// What the mouse is over and what a press lands on answer in the picture
// only: with a mouse, the key, arrow or button a click would press is drawn
// brighter (never for a finger, which does not hover); a press, or a key
// typed, squashes the control it lands on; and none of it reaches the game:
// the same taps and hovers end in the same scene hash with the feedback or
// without it.
#include <gtest/gtest.h>

#include "app/game_setup.h"
#include "app/level_table.h"
#include "app/recording.h"
#include "app/screen_point.h"
#include "app/touchable.h"
#include "levels/teller/atm.h"
#include "platform/render/idle_motion.h"
#include "platform/render/mesh_renderer.h"
#include "scenes/atm_scene.h"
#include "scenes/bank_lock_scene.h"
#include "scenes/money_counter_scene.h"
#include "support/level_fixture.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

float brightest(const engine::GameObject& object) {
  float most = 0.0f;
  for (const engine::MeshRenderer* r : object.get_all_in_children<engine::MeshRenderer>()) most = std::max(most, r->brighten);
  return most;
}

// True when the object is drawn squashed now.
bool squashed(engine::Engine& game, const engine::GameObject& object) {
  for (const engine::IdleMotion* m : object.get_all<engine::IdleMotion>()) {
    if (m->kind == engine::IdleMotion::Kind::Squash && engine::idle_offset(*m, game.time() + 0.04) != glm::mat4(1.0f)) {
      return true;
    }
  }
  return false;
}

class PressFeedbackTest : public testing_support::LevelTest {
 protected:
  void hover(const engine::GameObject& object) {
    game.pointer().push_move(screen(object));
    frames(1);
  }
  engine::GameObject& find(const char* name) {
    engine::GameObject* o = game.find(name);
    EXPECT_NE(o, nullptr) << name;
    return o ? *o : *game.find("Main Camera");
  }
};

// Over each scene's controls in turn: the one under the mouse alone is lit,
// and only while the mouse hovers there.
TEST_F(PressFeedbackTest, WhatAClickWouldPressBrightensUnderTheMouseAlone) {
  const struct {
    std::string_view scene;
    const char* start;  // the START control, pressed first
    const char* one;
    const char* other;
  } cases[] = {
      {scenes::kAtmScene, "BeginATM", "Key5", "Key6"},
      {scenes::kBankLockScene, "Begin_Unlocking", "UpArrow[1]", "DownArrow[2]"},
      {scenes::kMoneyCounterScene, "BeginATM", "Button", "BasketLeft"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scene);
    ASSERT_TRUE(game.load_scene_now(c.scene));
    frames(1);
    if (engine::GameObject* start = game.find(c.start)) tap(screen(*start));
    frames(300);
    engine::GameObject& one = find(c.one);
    engine::GameObject& other = find(c.other);
    EXPECT_EQ(brightest(one), 0.0f);
    hover(one);
    EXPECT_EQ(brightest(one), bankday::PressFeedback::kBrighten);
    EXPECT_EQ(brightest(other), 0.0f);
    hover(other);
    EXPECT_EQ(brightest(one), 0.0f) << "left behind";
    EXPECT_GT(brightest(other), 0.0f);
    game.pointer().push_move({2.0f, 2.0f});  // off every control
    frames(1);
    EXPECT_EQ(brightest(other), 0.0f);
    // A finger down on a control, and dragged across another: no hovering, no light.
    game.pointer().push_down(screen(one));
    frames(1);
    game.pointer().push_move(screen(other));
    frames(1);
    EXPECT_EQ(brightest(one) + brightest(other), 0.0f);
    game.pointer().push_up(screen(other));
    frames(1);
  }
}

TEST_F(PressFeedbackTest, APressOrATypedKeySquashesTheKeyItLandsOn) {
  ATM_GameManager* atm = load_level<ATM_GameManager>(scenes::kAtmScene);
  ASSERT_NE(atm, nullptr);
  tap(screen(find("BeginATM")));
  frames(300);
  engine::GameObject& five = find("Key5");
  game.pointer().push_down(screen(five));
  frames(1);
  EXPECT_TRUE(squashed(game, five));
  EXPECT_FALSE(squashed(game, find("Key6")));
  game.pointer().push_up(screen(five));
  frames(30);
  EXPECT_FALSE(squashed(game, five)) << "sprung back";

  game.pointer().push_down(screen(find("Enter_keyCap")));
  frames(1);
  EXPECT_FALSE(squashed(game, find("Enter_keyCap"))) << "dark: it takes no press";
  game.pointer().push_up(screen(find("Enter_keyCap")));
  frames(30);

  game.keyboard().push(engine::digit_key(3));
  frames(1);
  EXPECT_TRUE(squashed(game, find("Key3"))) << "typed as it would be tapped";
  EXPECT_FALSE(squashed(game, five));
}

// The same ATM session, hovers and presses alike, on an engine with the
// feedback and one without it: the same scene and store at the end.
TEST(PressFeedback, LeavesTheGameAsItWas) {
  testing_support::LogCapture log;
  std::string ended[2];
  for (int with = 0; with < 2; ++with) {
    engine::Engine game;
    if (with) {
      bankday::setup_game(game);
    } else {
      std::vector<engine::SceneDef> list;
      for (const bankday::SceneEntry& e : bankday::build_list_table()) list.push_back({std::string(e.name), e.build, std::string(e.plays_as)});
      game.set_build_list(std::move(list));
    }
    ASSERT_TRUE(game.load_scene_now(scenes::kAtmScene));
    game.step(kDt);
    EXPECT_EQ(game.find_service<bankday::PressFeedback>() != nullptr, with == 1);
    const auto at = [&](const char* name) { return bankday::screen_point(*game.find(name)).value_or(glm::vec2(0)); };
    const auto frames = [&](int n) {
      for (int i = 0; i < n; ++i) game.step(kDt);
    };
    game.pointer().push_down(at("BeginATM"));
    frames(1);
    game.pointer().push_up(at("BeginATM"));
    frames(300);
    for (const char* key : {"Key1", "Key2", "Esc", "Key7", "Enter_keyCap"}) {
      game.pointer().push_move(at(key));
      frames(3);
      game.pointer().push_down(at(key));
      frames(1);
      game.pointer().push_up(at(key));
      frames(20);
    }
    EXPECT_EQ(game.find_first<ATM_GameManager>()->slotIndex, 1) << "1 and 2 typed, cleared, 7 typed";
    ended[with] = bankday::run_summary(game);
  }
  EXPECT_EQ(ended[1], ended[0]);
}

}  // namespace
