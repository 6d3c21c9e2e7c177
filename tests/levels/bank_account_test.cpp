// The account login, played through the pointer on its real scene.
#include <gtest/gtest.h>

#include "app/autoplay.h"
#include "components/press_cap.h"
#include "levels/security/bank_account.h"
#include "levels/security/login_hints.h"
#include "scenes/bank_account_scene.h"
#include "support/level_fixture.h"

namespace {

using engine::LogLevel;

// Plays the bank login from the start page to the stored reward, with taps on the scene's own
// buttons and keys and checks on the manager, the page's texts, the sounds and the log. Most tests
// begin with reach_verification, which runs the timed opening until the five-digit code is shown
// and the PIN pad is out. From there they type the code read from the manager, since it differs
// from run to run. Two tests also call the manager directly, to show that starting or logging in
// twice adds nothing.
class BankAccount : public testing_support::LevelTest {
 protected:
  void SetUp() override {
    manager = load_level<BankAccount_GameManager>(scenes::kBankAccountScene);
    ASSERT_NE(manager, nullptr);
  }
  // An object that is not found counts as not shown, and so does one whose parent is switched off.
  bool shown(const char* name) {
    engine::GameObject* o = game.find(name);
    return o && o->active_in_hierarchy();
  }
  void press(const std::string& key) { tap(screen(*game.find(key))); }
  void type(const std::string& digits) {
    for (char d : digits) press(std::string("Key") + d);
  }
  // Goes through manager on every call, so it stays right after a test has loaded the scene again.
  bool enter_usable() { return manager->Enter_keyCap->get<PressCap>()->Interactable; }
  // Start, let the login type itself, press LOG IN and wait for the code and the pad.
  void reach_verification() {
    tap(screen(*game.find("BeginATM")));
    // The login's waits add up to 4.06 s and run slightly late, so 250 frames, about 4.17 s, are
    // needed before the button can be tapped.
    frames(250);
    tap(screen(*game.find("DisplayAccountInfo")));
    frames(110);
    ASSERT_TRUE(manager->passIsReady);
  }
  // dots(7) is the text after the first run of typing and dots(13) after both; dots(0) is the
  // empty field at the start.
  std::string dots(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += BankAccount_GameManager::kPasswordDot;
    return s;
  }

  // Points into the loaded scene. The keypad test replaces it each time it loads the scene again,
  // and the earlier value must not be used after that.
  BankAccount_GameManager* manager = nullptr;
};

TEST_F(BankAccount, LevelStartsOnTheStartPage) {
  EXPECT_TRUE(shown("Screen1"));
  for (const char* hidden : {"Screen2", "Screen3", "Screen4", "loginButtonUI", "spinner", "spinner2", "NextLevel",
                             "keyboard"}) {
    EXPECT_FALSE(shown(hidden)) << hidden;  // the PIN pad is put away under the counter
  }
  EXPECT_EQ(manager->passCode->text, "");
  EXPECT_EQ(text_of("moneyUI"), "0");
  EXPECT_EQ(text_of("dayUI"), "DAY 1");
  EXPECT_FALSE(enter_usable());
}

TEST_F(BankAccount, ThePasswordTypesItselfThenTheButtonShows) {
  tap(screen(*game.find("BeginATM")));
  EXPECT_TRUE(shown("Screen2"));
  EXPECT_FALSE(shown("Screen1"));
  // The sequence began with the tap: 1.4 s, seven dots 0.1 s apart, 1 s, six
  // 0.12 s apart, 0.24 s; each wait ends on a frame, so it runs a little late.
  const struct {
    double at;
    int dots;
    bool button;
  } timeline[] = {{1.45, 0, false}, {2.25, 7, false}, {3.1, 7, false}, {3.9, 12, false}, {4.35, 13, true}};
  // The tap itself has already taken two frames, so the clock starts there and not at zero.
  double now = 2.0 / 60.0;
  for (const auto& moment : timeline) {
    // Steps only the time since the last check, rounded to whole frames: the first wait is (1.45 -
    // 2/60) * 60, or 85 frames. At 3.9 s just five of the second six dots are expected, because a
    // wait of 0.12 s is 7.2 frames and so takes eight; six of them need 0.8 s instead of 0.72.
    frames(static_cast<int>((moment.at - now) * 60.0 + 0.5));
    now = moment.at;
    SCOPED_TRACE(moment.at);
    EXPECT_EQ(manager->passCode->text, dots(moment.dots));
    EXPECT_EQ(shown("DisplayAccountInfo"), moment.button);
  }
  manager->BeginATM();  // again, once started: nothing new
  // Five seconds are longer than the whole login, so a second round of typing would have shown up
  // as extra dots by the end.
  frames(300);
  EXPECT_EQ(manager->passCode->text, dots(13));
}

TEST_F(BankAccount, LogInShowsTheSpinnerThenOneCodeOfFiveDigitsFromOneToNine) {
  reach_verification();
  EXPECT_TRUE(shown("Screen3"));
  EXPECT_FALSE(shown("Screen2"));
  ASSERT_EQ(manager->arr_pinCode.size(), 5u);
  std::string expected;
  for (int d : manager->arr_pinCode) {
    EXPECT_GE(d, 1);
    EXPECT_LE(d, 9);
    expected += std::to_string(d);
  }
  // The code is held twice, as numbers and as text, and the two must agree: the page shows the
  // text, and the tests type from it.
  EXPECT_EQ(manager->passcode_str, expected);
  EXPECT_EQ(text_of("lastVerification"), expected);
  EXPECT_TRUE(shown("keyboard")) << "the PIN pad rises with the code";
  manager->DisplayAccountInfo();  // a second press of the button adds no digits
  frames(90);
  EXPECT_EQ(manager->passcode_str, expected);
  EXPECT_EQ(manager->arr_pinCode.size(), 5u);
}

// Keys and typed text in the cases below: C the whole code, P its first four
// digits, W a wrong code, 0 and 7 themselves; E Enter, X Esc.
std::string expand(const std::string& pattern, const std::string& code) {
  // With the code 41972, "P0" becomes "41970", "W" becomes "51972" and "C7" becomes "419727". A
  // first digit of 9 wraps to 1, so a wrong code still has no zero in it. E and X pass through
  // unchanged for the caller to turn into keys.
  std::string out;
  for (char c : pattern) {
    if (c == 'C') out += code;
    else if (c == 'P') out += code.substr(0, 4);
    else if (c == 'W') out += std::string(1, code[0] == '9' ? '1' : static_cast<char>(code[0] + 1)) + code.substr(1);
    else out += c;
  }
  return out;
}

TEST_F(BankAccount, TheKeypadFollowsItsTapProtocol) {
  // The expected values hold after all the keys of a step have been pressed. Steps of one case
  // follow on from each other, so a step starts with whatever the one before it left.
  struct Step {
    const char* keys;
    int slot;
    const char* typed;
    bool enter_usable;
    bool logged_in;
  };
  const struct {
    const char* what;
    std::vector<Step> steps;
  } cases[] = {
      {"four right digits are not compared", {{"P", 4, "P", false, false}}},
      {"a wrong code leaves Enter dark and ignored", {{"W", 5, "W", false, false}, {"E", 5, "W", false, false},
                                                      {"E", 5, "W", false, false}}},
      {"a zero is always wrong", {{"P0", 5, "P0", false, false}}},
      {"Esc clears and the right code follows", {{"12", 2, "12", false, false}, {"X", 0, "", false, false},
                                                  {"C", 5, "C", true, false}}},
      {"after the fifth digit a sixth only rests the pad, the one after types", {{"C", 5, "C", true, false},
                                                                                {"7", 4, "C", true, false},
                                                                                {"7", 5, "C7", true, false}}},
      {"Esc right after the fifth digit clears at once", {{"C", 5, "C", true, false}, {"X", 0, "", true, false}}},
      {"Enter right after the fifth digit logs in at once", {{"C", 5, "C", true, false}, {"E", 5, "C", true, true}}},
      {"Esc once logged in leaves the code shown while the pad goes", {{"C", 5, "C", true, false},
                                                                     {"E", 5, "C", true, true},
                                                                     {"X", 5, "C", true, true}}},
      {"once usable, Enter stays usable and logs in whatever was typed since",
       {{"C", 5, "C", true, false}, {"X", 0, "", true, false}, {"E", 0, "", true, true}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case needs a fresh scene, because Enter stays usable once the right code has been typed
    // and would carry over into the next case. The reload also brings a new code, which is why the
    // patterns are expanded inside the loop.
    manager = load_level<BankAccount_GameManager>(scenes::kBankAccountScene);
    reach_verification();
    const std::string code = manager->passcode_str;
    for (const Step& step : c.steps) {
      SCOPED_TRACE(step.keys);
      for (char k : expand(step.keys, code)) {
        if (k == 'E') press("Enter_keyCap");
        else if (k == 'X') press("Esc");
        else press(std::string("Key") + k);
      }
      const std::string typed = expand(step.typed, code);
      EXPECT_EQ(manager->slotIndex, step.slot);
      // The typed text can grow longer than slotIndex says. After the five digits a 7 only moves
      // the index from 5 to 4; the next 7 is added to the text, making six characters, and the
      // index is 5 again.
      EXPECT_EQ(manager->input_pinCode, typed);
      EXPECT_EQ(text_of("printedInput"), typed);
      EXPECT_EQ(enter_usable(), step.enter_usable);
      EXPECT_EQ(manager->passedLastCode, step.logged_in);
    }
  }
}

TEST_F(BankAccount, EveryKeyIsHeardAndAWrongDigitBuzzes) {
  reach_verification();
  const std::string code = manager->passcode_str;
  const char wrong = code[1] == '9' ? '1' : static_cast<char>(code[1] + 1);
  // Called for its side effect: it takes up the sounds so far, so the next call returns only those
  // of the press in between.
  heard_since();
  const struct {
    std::string key;
    engine::Cue cue;
  } steps[] = {{std::string("Key") + code[0], engine::Cue::Key},
               {std::string("Key") + wrong, engine::Cue::Wrong},
               {"Enter_keyCap", engine::Cue::Wrong},  // dark: the code is not right
               {"Esc", engine::Cue::Key}};
  // The second digit buzzes at once, without waiting for all five. Esc comes last so that the pad
  // is empty when the whole code is typed below.
  for (const auto& step : steps) {
    press(step.key);
    EXPECT_EQ(heard_since(), (std::vector<engine::Cue>{step.cue})) << step.key;
  }
  type(code);
  heard_since();
  press("Key1");
  EXPECT_EQ(heard_since(), (std::vector<engine::Cue>{engine::Cue::Key})) << "a sixth digit, ignored, clicks softly";
  press("Enter_keyCap");
  const auto cues = heard_since();
  // Searched for rather than compared as a whole list, since logging in may sound more than one
  // cue.
  EXPECT_NE(std::find(cues.begin(), cues.end(), engine::Cue::Correct), cues.end()) << "logged in";
}

TEST_F(BankAccount, TheNextKeyGlowsAndWrongDigitsTurnRedOnTheMonitorAndThePad) {
  reach_verification();
  auto* hints = game.find_first<LoginHints>();
  ASSERT_NE(hints, nullptr);
  const std::string code = manager->passcode_str;
  EXPECT_EQ(hints->next_key(), std::string("Key") + code[0]);
  EXPECT_TRUE(shown("NextKeyGlow"));
  const char wrong = code[0] == '9' ? '1' : static_cast<char>(code[0] + 1);
  press(std::string("Key") + wrong);
  // The hints follow the typed text on a later frame, so each change needs a step before the
  // colours and the next key are read.
  frames(1);
  // No digit can mend a wrong start, as typing only adds to the end, so the hint points to Esc.
  EXPECT_EQ(hints->next_key(), "Esc");
  EXPECT_GT(manager->printedInput->color.r, 0.7f) << "red";
  // The pad's own display, where the finger is, says the same.
  const engine::GameObject* pad_display = game.find("PadTyped");
  ASSERT_NE(pad_display, nullptr);
  // The pointer is kept and read again after each press, so the checks below see the display's
  // current text and colour.
  const auto* pad = pad_display->get<engine::TextMesh>();
  EXPECT_EQ(pad->text, std::string(1, wrong));
  EXPECT_GT(pad->color.r, 0.7f) << "red on the pad too";
  press("Esc");
  frames(1);
  EXPECT_EQ(pad->text, "") << "Esc clears the pad's display";
  type(code);
  frames(1);
  EXPECT_EQ(hints->next_key(), "Enter_keyCap");
  EXPECT_LT(manager->printedInput->color.r, 0.5f);
  EXPECT_EQ(pad->text, code);
  EXPECT_LT(pad->color.r, 0.5f);
}

TEST_F(BankAccount, EnterOpensTheAccountAndBothCountsShareOneProgress) {
  reach_verification();
  type(manager->passcode_str);
  ASSERT_TRUE(shown("Ask") && shown("Then")) << "the page asks for the pad while it is out";
  press("Enter_keyCap");
  EXPECT_EQ(count_lines(LogLevel::Info, "Level is Complete !"), 1) << "the first Enter after the code";
  EXPECT_TRUE(shown("spinner2"));
  EXPECT_FALSE(shown("Ask")) << "the pad goes: the page no longer asks to type on it";
  EXPECT_FALSE(shown("Then"));
  EXPECT_TRUE(shown("lastVerification")) << "the code sent stays";
  press("Enter_keyCap");  // a further press changes nothing
  EXPECT_EQ(count_lines(LogLevel::Info, "Level is Complete !"), 1);
  frames(60);
  EXPECT_TRUE(shown("Screen4"));
  EXPECT_FALSE(shown("Screen3"));
  EXPECT_FALSE(shown("keyboard")) << "put away again";
  EXPECT_EQ(text_of("currentAccountBalance"), "129");
  EXPECT_FALSE(shown("addedTransaction"));
  frames(60);
  ASSERT_TRUE(shown("addedTransaction"));
  EXPECT_EQ(text_of("desc"), "+$600");
  // One frame more than half a second, enough for both counts to arrive: the balance goes from 129
  // to 129 + 600 = 729 while the money goes from 0 to 30.
  frames(31);
  EXPECT_EQ(text_of("currentAccountBalance"), "729") << "half of the count-up's second, with the money's count";
  EXPECT_EQ(text_of("moneyUI"), "30");
  EXPECT_EQ(game.store().get_int("money"), 0) << "the reward is stored 1.5 s later";
  // With the 31 frames above this makes 96, or 1.6 s, just past the 1.5 s after which the reward
  // is stored.
  frames(65);
  EXPECT_TRUE(shown("NextLevel"));
  EXPECT_EQ(game.store().get_int("money"), 30);
  EXPECT_EQ(game.store().get_int("day"), 2);
}

TEST_F(BankAccount, TheBotLogsInThroughThePointer) {
  bankday::Autoplay bot(game);
  // Caps the run at 90 s of game time, so a bot that gets nowhere ends the loop instead of hanging
  // the test.
  int played = 0;
  while (bot.tick() && game.active_scene_name() == scenes::kBankAccountScene && played++ < 60 * 90) game.step(kDt);
  EXPECT_TRUE(bot.failure().empty()) << bot.failure();
  EXPECT_EQ(game.store().get_int("money"), 30);
  // Tells a finished level from a run that hit the frame limit, which would still be in the login
  // scene.
  EXPECT_NE(game.active_scene_name(), scenes::kBankAccountScene);
}

}  // namespace
