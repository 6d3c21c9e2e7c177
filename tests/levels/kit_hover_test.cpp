// The mouse over a control: a kit button brightens while a click would
// press it, the hand shows over what a tap would press (buttons, keys,
// arrows, drums), and a finger, which never hovers, changes nothing.
#include <gtest/gtest.h>

#include "app/touchable.h"
#include "levels/security/bank_lock.h"
#include "platform/ui/graphic.h"
#include "scenes/bank_lock_scene.h"
#include "support/level_fixture.h"

namespace {

class KitHover : public testing_support::LevelTest {
 protected:
  float brighten(const char* name) { return game.find(name)->get<engine::Image>()->brighten; }
  void hover(glm::vec2 at) {
    game.pointer().push_move(at);
    frames(1);
  }
};

TEST_F(KitHover, ControlsBrightenUnderTheMouseAndTheHandShowsOverWhatCanBeTouched) {
  BankLock_GameManager* lock = load_level<BankLock_GameManager>(scenes::kBankLockScene);
  ASSERT_NE(lock, nullptr);
  const glm::vec2 start = screen(*game.find("Begin_Unlocking"));
  EXPECT_EQ(brighten("Begin_Unlocking"), 0.0f);
  hover(start);
  EXPECT_GT(brighten("Begin_Unlocking"), 0.0f);
  EXPECT_TRUE(bankday::touchable_at_pointer(game));
  hover({start.x, 5.0f});  // off it, over the scene's top edge
  EXPECT_EQ(brighten("Begin_Unlocking"), 0.0f);

  tap(start);  // a finger presses START: nothing stays bright after it
  frames(90);
  EXPECT_EQ(brighten("ToggleSound"), 0.0f);
  hover(screen(*game.find("UpArrow[1]")));
  EXPECT_TRUE(bankday::touchable_at_pointer(game)) << "an arrow";
  // A wheel's drum turns like its arrows: on its face, between the axle and an arrow.
  hover(glm::mix(screen(*game.find("gearDigits[1]")), screen(*game.find("UpArrow[1]")), 0.4f));
  EXPECT_TRUE(bankday::touchable_at_pointer(game)) << "a drum";
  hover(screen(*game.find("Door")));
  EXPECT_FALSE(bankday::touchable_at_pointer(game)) << "the door before the code is set";
  hover(screen(*game.find("ToggleSound")));
  EXPECT_GT(brighten("ToggleSound"), 0.0f);
  game.pointer().push_down(screen(*game.find("ToggleSound")));
  frames(1);
  EXPECT_EQ(brighten("ToggleSound"), 0.0f) << "held: no longer hovering";
}

}  // namespace
