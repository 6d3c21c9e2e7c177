// The keyboard plays as the finger does: each key presses the control it
// stands for through the control's own rules, so a game played by keys ends
// exactly (scene hash, store, log) as the same game played by taps.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "app/game_setup.h"
#include "app/recording.h"
#include "app/screen_point.h"
#include "levels/security/bank_account.h"
#include "levels/security/bank_lock.h"
#include "levels/teller/atm.h"
#include "platform/core/engine.h"
#include "platform/ui/graphic.h"
#include "scenes/atm_scene.h"
#include "scenes/bank_account_scene.h"
#include "scenes/bank_lock_scene.h"
#include "support/log_capture.h"

namespace {

using engine::KeyCode;
constexpr float kDt = 1.0f / 60.0f;

enum class Way { Taps, Keys };

// One game on its own engine, pressing controls by finger or by key.
class Player {
 public:
  Player(std::string_view scene, Way way) : way_(way) {
    bankday::setup_game(game);
    EXPECT_TRUE(game.load_scene_now(scene)) << scene;
    game.step(kDt);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) game.step(kDt);
  }
  // Two frames either way. A tap is down then up; a screen button clicks on
  // the release and a 3D key acts on the press, so the key comes on the
  // frame the finger would have done its work.
  void press(const std::string& control, KeyCode key) {
    engine::GameObject* object = game.find(control);
    ASSERT_NE(object, nullptr) << control;
    if (way_ == Way::Taps) {
      const std::optional<glm::vec2> at = bankday::screen_point(*object);
      ASSERT_TRUE(at) << control << " is not on the screen";
      game.pointer().push_down(*at);
      frames(1);
      game.pointer().push_up(*at);
      frames(1);
      return;
    }
    const bool on_release = object->get<engine::Button>() != nullptr;
    if (!on_release) game.keyboard().push(key);
    frames(1);
    if (on_release) game.keyboard().push(key);
    frames(1);
  }
  void type(const std::string& digits) {
    for (char d : digits) press(std::string("Key") + d, engine::digit_key(d - '0'));
  }
  std::string summary() { return bankday::run_summary(game); }

  engine::Engine game;

 private:
  Way way_;
};

struct Script {
  const char* what;
  std::string_view scene;
  std::function<void(Player&)> play;
  std::string reached;  // a log line the script's end shows
};

TEST(Keyboard, AGamePlayedByKeysEndsAsTheSameGamePlayedByTaps) {
  const Script scripts[] = {
      {"the ATM: START, a wrong digit cleared, the PIN and Enter twice", scenes::kAtmScene,
       [](Player& p) {
         p.press("BeginATM", KeyCode::Enter);
         p.frames(300);
         const auto* atm = p.game.find_first<ATM_GameManager>();
         std::string pin;
         for (int d : atm->arr_pinCode) pin += std::to_string(d);
         p.press("Enter_keyCap", KeyCode::Space);  // dark: refused, as a tap is
         p.type(pin.substr(0, 1));
         p.press("Esc", KeyCode::Backspace);
         p.type(pin);
         p.press("Enter_keyCap", KeyCode::Enter);
         p.press("Enter_keyCap", KeyCode::Space);
         p.frames(90);
       },
       "Passed Correct Pin!"},
      {"the account login: START, LOG IN, the code and Enter to the panel and NEXT", scenes::kBankAccountScene,
       [](Player& p) {
         p.press("BeginATM", KeyCode::Space);
         p.frames(250);
         p.press("DisplayAccountInfo", KeyCode::Enter);
         p.frames(110);
         p.type("1");  // wrong or right, the same either way
         p.press("Esc", KeyCode::Backspace);
         p.type(p.game.find_first<BankAccount_GameManager>()->passcode_str);
         p.press("Enter_keyCap", KeyCode::Enter);
         p.press("Enter_keyCap", KeyCode::Enter);
         p.frames(300);
         p.press("Get_EndLevel_Reward_Then_Transport", KeyCode::Enter);
         p.frames(2);
       },
       "Going to Random level, Index: 9"},
  };
  testing_support::LogCapture log;
  for (const Script& s : scripts) {
    SCOPED_TRACE(s.what);
    struct Ended {
      std::string summary;
      std::vector<std::string> log;
    } ended[2];
    for (const Way way : {Way::Taps, Way::Keys}) {
      log.reset();
      Player player(s.scene, way);
      s.play(player);
      EXPECT_FALSE(player.game.keyboard().has_pending());
      std::vector<std::string> lines = log.infos();
      for (const std::string& w : log.warnings()) lines.push_back(w);
      ended[static_cast<int>(way)] = {player.summary(), lines};
    }
    EXPECT_EQ(ended[1].summary, ended[0].summary);
    EXPECT_EQ(ended[1].log, ended[0].log);
    EXPECT_NE(std::find(ended[0].log.begin(), ended[0].log.end(), s.reached), ended[0].log.end())
        << testing::PrintToString(ended[0].log);
  }
}

// The vault by keys alone: Left and Right choose a wheel (lit behind it),
// Up and Down press its arrows under the arrows' own rule (no turn past 9 or
// below 0), and Enter presses START, the door once it glows, and NEXT.
TEST(Keyboard, TheVaultOpensByKeysAlone) {
  testing_support::LogCapture log;
  Player p(scenes::kBankLockScene, Way::Keys);
  auto* lock = p.game.find_first<BankLock_GameManager>();
  ASSERT_NE(lock, nullptr);
  auto key = [&](KeyCode k) {
    p.game.keyboard().push(k);
    p.frames(1);
  };
  auto lit = [&] {
    std::string marks;
    for (const auto& m : lock->chosenMarks) marks += m->active_self() ? '#' : '.';
    return marks;
  };
  key(KeyCode::Enter);
  EXPECT_TRUE(lock->StartBank) << "Enter pressed START";
  p.frames(90);
  EXPECT_EQ(lit(), "....");
  key(KeyCode::Left);
  EXPECT_EQ(lock->chosen_wheel(), 3) << "Left first chooses the last wheel";
  EXPECT_EQ(lit(), "...#");
  key(KeyCode::Right);
  EXPECT_EQ(lock->chosen_wheel(), 3) << "no wheel past the last";
  for (int i = 0; i < 4; ++i) key(KeyCode::Left);
  EXPECT_EQ(lock->chosen_wheel(), 0) << "nor before the first";
  EXPECT_EQ(lit(), "#...");
  key(KeyCode::Down);
  EXPECT_EQ(lock->gearDigits[0]->currentNumber, 0) << "below 0 the arrow does nothing";
  for (int i = 0; i < 12; ++i) key(KeyCode::Up);
  EXPECT_EQ(lock->gearDigits[0]->currentNumber, 9) << "past 9 neither";
  key(KeyCode::Enter);
  p.frames(30);
  EXPECT_FALSE(lock->passedDigitGears);
  const std::vector<std::string> infos = log.infos();
  EXPECT_EQ(std::count(infos.begin(), infos.end(), "Level Completed"), 0) << "the door is no control before the code is set";

  for (int i = 0; i < 4; ++i) {
    if (i > 0) key(KeyCode::Right);
    while (lock->gearDigits[static_cast<size_t>(i)]->currentNumber < lock->code_digit(i)) key(KeyCode::Up);
    while (lock->gearDigits[static_cast<size_t>(i)]->currentNumber > lock->code_digit(i)) key(KeyCode::Down);
  }
  p.frames(1);
  ASSERT_TRUE(lock->passedDigitGears);
  key(KeyCode::Space);
  const std::vector<std::string> opened = log.infos();
  EXPECT_EQ(std::count(opened.begin(), opened.end(), "Level Completed"), 1);
  p.frames(60 * 8);
  ASSERT_TRUE(lock->NextLevel->active_in_hierarchy());
  key(KeyCode::Enter);
  p.frames(2);
  EXPECT_EQ(p.game.store().get_int("money"), 30);
  EXPECT_NE(p.game.active_scene_name(), scenes::kBankLockScene) << "NEXT moved on";
}

}  // namespace
