// The ATM withdrawal, played through the pointer on its real scene.
#include <gtest/gtest.h>

#include <algorithm>

#include "components/cashier_controller.h"
#include "components/drive_thru_drawer.h"
#include "components/press_cap.h"
#include "levels/teller/atm.h"
#include "levels/teller/atm_hint.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio.h"
#include "platform/render/particles.h"
#include "scenes/atm_scene.h"
#include "support/level_fixture.h"

namespace {

// Plays the ATM level much as a player would: taps and strokes go to places on the screen, and the
// checks read the level manager, its texts, sounds and log. SetUp loads the scene for each test,
// and the helpers build on one another: start_machine brings up the PIN, pass_pin types it and
// opens the signing area, and reach_amount_screen signs and waits for the second screen. Each
// expects a level that has not been started, and the waits inside them cover the level's timed
// steps. The PIN and the amount are read from the running game, so the tests hold for whatever
// digits come up.
class Atm : public testing_support::LevelTest {
 protected:
  void SetUp() override {
    atm = load_level<ATM_GameManager>(scenes::kAtmScene);
    // A fatal failure in SetUp keeps the test body from running, so the tests can use atm without
    // a check of their own.
    ASSERT_NE(atm, nullptr);
  }

  engine::GameObject& object(const std::string& name) {
    engine::GameObject* o = game.find(name);
    EXPECT_NE(o, nullptr) << name;
    return *o;
  }
  // The tap goes to the key's place on the screen, not to the key's code, so a test also sees
  // whether the level lets a tap there through at that moment.
  void press(const std::string& key) { tap(screen(object(key))); }
  // Presses one key per digit: "27" taps Key2, then Key7.
  void type(const std::string& digits) {
    for (char d : digits) press(std::string("Key") + d);
  }
  PressCap& enter() { return *atm->Enter_keyCap->get<PressCap>(); }
  // Reads the look of the key. Whether it works is PressCap's Interactable, a separate value, so
  // the tests check the two side by side.
  bool enter_bright() {
    return atm->Enter_keyCap->get<engine::MeshRenderer>()->material->color() == PressCap::kEnterBright;
  }
  // Joins the PIN's numbers into text, {3, 1, 9, 4} giving "3194". The digits run from 1 to 9, so
  // position i in the text is digit i of the PIN. The result is empty until the machine has shown
  // a PIN.
  std::string pin() {
    std::string digits;
    for (int d : atm->arr_pinCode) digits += std::to_string(d);
    return digits;
  }
  // What the PIN screen shows, slot by slot: "____" when cleared, "****" once the PIN is taken.
  std::string slots() {
    std::string shown;
    for (const auto& slot : atm->arr_pinSlots) shown += slot->text;
    return shown;
  }
  std::string amount_slots() {
    std::string shown;
    for (const auto& slot : atm->arr_pinSlots2) shown += slot->text;
    return shown;
  }
  // Presses START and waits out the card going in and the tip.
  void start_machine() {
    tap(screen(object("BeginATM")));
    // Five seconds outlast the whole opening: the card goes in by 1.5 s, the PIN and tip are up by
    // 2.5 s, and the tip is gone by 4.5 s.
    frames(60 * 5);
    ASSERT_EQ(atm->arr_pinCode.size(), 4u);
  }
  // From the start to the signing area, open.
  void pass_pin() {
    start_machine();
    type(pin());
    press("Enter_keyCap");
    // The first press already passes the PIN. The second must change nothing, so every test that
    // comes through here also runs with a doubled Enter.
    press("Enter_keyCap");
    ASSERT_TRUE(atm->passedPinCode);
    frames(70);
    ASSERT_TRUE(atm->drawer->active_self());
  }
  // One stroke along the check's signature line.
  void sign() {
    // The guide's ends lie at -0.5 and 0.5 on its own x axis. Going through its transform and then
    // to the screen keeps the stroke on the line wherever the scene puts the drawer. The stroke
    // has to run the full length: one that stops at the middle is rejected.
    const engine::Transform& guide = *atm->drawer->transform().find_child("GuideLine");
    drag(line(screen(guide.transform_point({-0.5f, 0, 0})), screen(guide.transform_point({0.5f, 0, 0})), 30));
  }
  // The bill is drawn by the drawer, not the ATM manager, so the expected amount is read there. It
  // has three digits, one for each slot of the second screen.
  std::string amount() { return std::to_string(Tollbrook::DriveThruDrawer::Instance(game)->clientBillAmount); }
  // From the start to the amount screen, open.
  void reach_amount_screen() {
    pass_pin();
    sign();
    ASSERT_TRUE(Tollbrook::DriveThruDrawer::Instance(game)->verifiedCheck);
    frames(70);
    ASSERT_TRUE(atm->Screen2->active_self());
  }

  ATM_GameManager* atm = nullptr;
};

TEST_F(Atm, StartsDarkWithEnterDarkAndTheStationPointingAtTheSigningArea) {
  EXPECT_FALSE(atm->NextLevel->active_self());
  EXPECT_FALSE(atm->Screen1->active_self()) << "the screen wakes once the card is in";
  EXPECT_FALSE(atm->Screen2->active_self());
  EXPECT_FALSE(atm->drawer->active_self());
  EXPECT_FALSE(atm->gameTip->active_self());
  EXPECT_FALSE(atm->CardInsertion->get<engine::Animator>()->enabled());
  EXPECT_FALSE(atm->Pointer->get<engine::Animator>()->enabled());
  EXPECT_EQ(atm->camera.get(), engine::Camera::main(game));
  EXPECT_EQ(Tollbrook::CashierController::Instance(game)->check, atm->drawer);
  EXPECT_FALSE(enter().Interactable);
  EXPECT_FALSE(enter_bright());
  EXPECT_EQ(atm->moneyUI->text, "0");
  EXPECT_EQ(atm->dayUI->text, "DAY 1");
  EXPECT_EQ(text_of("pinCode"), "PIN : ");
  // No PIN yet: the keys are ignored, each with a soft click.
  press("Enter_keyCap");
  EXPECT_FALSE(atm->passedPinCode);
  press("Key7");
  EXPECT_NE(atm->arr_pinSlots[0]->text, "7");
  EXPECT_EQ(atm->slotIndex, 0);
  // The whole list is compared, so it also shows that nothing else has sounded since the scene
  // loaded. Before there is a PIN even Enter only clicks; once the PIN is shown, the same dark key
  // buzzes.
  EXPECT_EQ(game.audio().headless()->cues(), (std::vector<engine::Cue>{engine::Cue::Key, engine::Cue::Key}));
  EXPECT_EQ(atm->feedback->wrongs(), 0);
}

TEST_F(Atm, TheDarkEnterKeyBuzzesAndDigitsClickOnceThePinIsShown) {
  start_machine();
  // Drops the sounds of the opening, so the exact list below holds just the two presses.
  game.audio().headless()->clear();
  press("Enter_keyCap");
  EXPECT_FALSE(atm->passedPinCode);
  press("Key7");
  // A digit is written whether or not it fits the PIN; the keypad judges the code only when all
  // four are in.
  EXPECT_EQ(atm->arr_pinSlots[0]->text, "7");
  EXPECT_EQ(atm->slotIndex, 1);
  EXPECT_EQ(game.audio().headless()->cues(), (std::vector<engine::Cue>{engine::Cue::Wrong, engine::Cue::Key}));
  EXPECT_EQ(atm->feedback->wrongs(), 1) << "the dark key shakes and flashes red";
}

TEST_F(Atm, StartingMovesTheViewInsertsTheCardThenShowsThePinWithTheTip) {
  // Copied before the tap, because the camera starts to move with it and the walk is measured from
  // here.
  const glm::vec3 far = atm->camera->transform().position();
  tap(screen(object("BeginATM")));
  EXPECT_TRUE(atm->Init);
  EXPECT_TRUE(atm->Pointer->active_self());
  EXPECT_TRUE(atm->Pointer->get<engine::Animator>()->enabled());
  EXPECT_TRUE(atm->camera->game_object().get<engine::Animator>()->enabled()) << "the walk up starts at once";
  frames(90);  // 1.5 s
  EXPECT_FALSE(atm->Pointer->active_self());
  EXPECT_TRUE(atm->CardInsertion->get<engine::Animator>()->enabled());
  EXPECT_FALSE(atm->gameTip->active_self());
  frames(60);  // 2.5 s
  EXPECT_TRUE(atm->gameTip->active_self());
  EXPECT_TRUE(atm->Screen1->active_self());
  // The tip asks for the PIN from the screen: it is there as the tip shows.
  ASSERT_EQ(atm->arr_pinCode.size(), 4u);
  // Zero is left out of the PIN's range, though the pad has a Key0.
  for (int d : atm->arr_pinCode) EXPECT_TRUE(d >= 1 && d <= 9) << d;
  EXPECT_EQ(text_of("pinCode"), "PIN : " + pin());
  frames(120);  // 4.5 s
  EXPECT_FALSE(atm->gameTip->active_self());
  EXPECT_GT(atm->camera->transform().position().z, far.z + 2.0f) << "walked up to the machine";
  EXPECT_EQ(text_of("pinCode"), "PIN : " + pin());
  // START again changes nothing.
  engine::GameObject* control = game.find("BeginATM");
  ASSERT_FALSE(control->active_in_hierarchy()) << "the start card went away";
  // The start card is inactive by now, so the method is called directly. The wait after it is as
  // long as the whole opening, which gives a second run time to add digits.
  atm->BeginATM();
  frames(60 * 5);
  EXPECT_EQ(atm->arr_pinCode.size(), 4u) << "no second PIN";
}

// Follows slotIndex through its odd step at the limit. Say the PIN is 3194, so the wrong digit is
// 5. Typing 3195 brings the index to 4; the next tap writes nothing and sets it to 3; then 4 lands
// in the last slot and gives 3194. With the right code in, the same happens again: one tap of 5
// only steps back, the second writes 3195.
TEST_F(Atm, TheKeypadProtocol) {
  start_machine();
  const std::string code = pin();
  // Always another digit than the PIN's fourth, and always from 1 to 9: 4 becomes 5, and 9 wraps
  // to 1.
  const char wrong = code[3] == '9' ? '1' : static_cast<char>(code[3] + 1);

  // A wrong fourth digit: Enter stays dark, the next tap is swallowed, the next digit replaces it.
  type(code.substr(0, 3) + wrong);
  EXPECT_EQ(atm->slotIndex, 4);
  EXPECT_FALSE(enter().Interactable);
  press("Key5");
  EXPECT_EQ(atm->slotIndex, 3) << "the tap after the fourth digit only steps back";
  EXPECT_EQ(slots(), code.substr(0, 3) + wrong);
  type(code.substr(3));
  EXPECT_EQ(slots(), code);
  EXPECT_TRUE(enter().Interactable);
  EXPECT_TRUE(enter_bright()) << "within the frame";

  // Bright: a fifth digit is ignored and steps back; the one after overwrites the fourth slot.
  press("Key" + std::string(1, wrong));
  EXPECT_EQ(atm->slotIndex, 3);
  EXPECT_EQ(slots(), code);
  press("Key" + std::string(1, wrong));
  EXPECT_EQ(slots(), code.substr(0, 3) + wrong);
  EXPECT_TRUE(enter().Interactable) << "nothing on the PIN screen turns it dark again";

  // Esc right after the fourth digit clears every slot at once and keeps
  // Enter bright; Enter then passes whatever the slots show.
  press("Esc");
  // The index was at 4, where a digit would only have stepped back. Esc is not caught by that
  // limit and clears on its first tap.
  EXPECT_EQ(slots(), "____");
  EXPECT_EQ(atm->slotIndex, 0);
  EXPECT_TRUE(enter_bright());
  frames(10);
  // A bright Enter passes nothing by itself; the level waits for the press.
  EXPECT_EQ(count_lines(engine::LogLevel::Info, "Passed Correct Pin!"), 0);
  press("Enter_keyCap");
  EXPECT_TRUE(atm->passedPinCode);
  EXPECT_EQ(count_lines(engine::LogLevel::Info, "Passed Correct Pin!"), 1);
  EXPECT_EQ(game.audio().headless()->cues().back(), engine::Cue::Correct);
  EXPECT_EQ(atm->feedback->corrects(), 1) << "a burst over the PIN";
  EXPECT_TRUE(atm->check->get<engine::Animator>()->is_in_state("Draw"));
  EXPECT_EQ(atm->Enter_keyCap->get<engine::Animator>()->current_state(), "Enter");
}

TEST_F(Atm, EnterRightAfterTheFourthDigitPassesAtOnce) {
  start_machine();
  type(pin());
  // The index stands at 4 here, the state in which a digit tap would be swallowed. Enter has to be
  // handled apart from that limit, or the player would need to press it twice.
  ASSERT_TRUE(enter().Interactable);
  press("Enter_keyCap");
  EXPECT_TRUE(atm->passedPinCode) << "not swallowed by the slot limit";
  EXPECT_EQ(count_lines(engine::LogLevel::Info, "Passed Correct Pin!"), 1);
}

// A quick hand passes the PIN while the tip still shows: the tip goes, and
// leaves the check that comes out next in view.
TEST_F(Atm, AQuickPinTakesTheTipAwayBeforeTheCheckComesOut) {
  tap(screen(object("BeginATM")));
  // 150 frames, or 2.5 s: late enough for the PIN to be shown, and well before the tip goes by
  // itself.
  frames(60 * 5 / 2);
  ASSERT_TRUE(atm->gameTip->active_self());
  ASSERT_EQ(atm->arr_pinCode.size(), 4u);
  type(pin());
  press("Enter_keyCap");
  ASSERT_TRUE(atm->passedPinCode);
  EXPECT_FALSE(atm->gameTip->active_self());
  // Runs past 4.5 s from the start, by which time the tip has gone in an ordinary run, so its own
  // timed steps have had their chance to bring it back.
  frames(60 * 2);
  EXPECT_FALSE(atm->gameTip->active_self()) << "not shown again";
}

TEST_F(Atm, TheKeysTakeNoTapsBeforeThePinIsShownNorWhileTheCheckIsSigned) {
  // During the card's way in: nothing typed, however the keys are tapped.
  tap(screen(object("BeginATM")));
  // Two seconds in, the card is still on its way. The five taps below take two frames each and end
  // near 2.2 s, before the PIN appears at about 2.5 s.
  frames(60 * 2);
  ASSERT_TRUE(atm->arr_pinCode.empty());
  type("1234");
  press("Esc");
  EXPECT_EQ(atm->slotIndex, 0);
  EXPECT_EQ(slots(), "____");
  frames(60 * 3);
  ASSERT_EQ(atm->arr_pinCode.size(), 4u);

  // While the signing area is open, a stroke that starts over a key or over
  // ENTER types nothing, passes nothing again and keeps the ink.
  type(pin());
  press("Enter_keyCap");
  frames(70);
  ASSERT_TRUE(atm->drawer->active_self());
  // Taken after the PIN has passed, so this is the masked text and not the digits typed.
  const std::string typed = slots();
  const int index = atm->slotIndex;
  // The taps land where the keys are, but the signing area is open and has the pointer. Digits,
  // Enter and Esc are all tried, since each would change something different: the slots, the
  // passed state or the index.
  for (const char* key : {"Key7", "Key8", "Key9", "Enter_keyCap", "Esc"}) press(key);
  EXPECT_EQ(slots(), typed);
  EXPECT_EQ(atm->slotIndex, index);
  EXPECT_EQ(count_lines(engine::LogLevel::Info, "Passed Correct Pin!"), 1) << "the PIN is passed once";
  EXPECT_TRUE(atm->check->get<engine::Animator>()->is_in_state("Draw"));
}

TEST_F(Atm, AStrayEnterWhileSigningLeavesTheAmountScreenWhole) {
  pass_pin();
  press("Enter_keyCap");  // a stray tap over the check
  frames(70);
  sign();
  ASSERT_TRUE(Tollbrook::DriveThruDrawer::Instance(game)->verifiedCheck);
  frames(70);
  ASSERT_TRUE(atm->Screen2->active_self());
  // Typing without a pause matters: the digits are in place before a second set-up, started by the
  // stray Enter, could wipe them.
  type(amount());  // at once, as the screen opens
  frames(90);      // past the moment a second set-up would clear the slots
  EXPECT_EQ(amount_slots(), amount()) << "the amount screen was set up once";
  EXPECT_TRUE(enter().Interactable);
}

TEST_F(Atm, KeysPlayTheirPressStates) {
  start_machine();
  struct Case {
    const char* key;
    const char* state;
  };
  // The digit keys share one state name while Esc has its own. The state is read straight after
  // the tap, before the key has had time to come back up.
  for (const Case& c : {Case{"Key4", "Press"}, Case{"Esc", "Esc"}, Case{"Key0", "Press"}}) {
    press(c.key);
    EXPECT_EQ(object(c.key).get<engine::Animator>()->current_state(), c.state) << c.key;
  }
  frames(30);
  EXPECT_EQ(object("Key4").get<engine::Animator>()->current_state(), "Idle") << "back up after the press";
}

TEST_F(Atm, EveryEnterTapClearsTheCanvas) {
  reach_amount_screen();
  type(amount());
  // Covers the whole picture in opaque ink, so one pixel is enough to tell later whether it was
  // cleared. The lambda returns nothing, as ASSERT_NE requires.
  auto ink = [&] {
    engine::Image8* picture = engine::Sprites::of(game).modify(atm->drawable->texture());
    ASSERT_NE(picture, nullptr);
    engine::fill(*picture, glm::vec4(0, 0, 1, 1));
  };
  auto inked = [&] { return atm->drawable->image()->alpha(10, 10) > 0; };
  ink();
  press("Enter_keyCap");
  EXPECT_FALSE(inked());
  // Paid out: the taps that follow are the end panel's, not the keypad's.
  ink();
  press("Enter_keyCap");
  // Once the level has paid out, Enter no longer reaches the canvas, so the clearing holds only up
  // to the payout.
  EXPECT_TRUE(inked());
  EXPECT_EQ(count_lines(engine::LogLevel::Info, "Level is Complete !"), 1);
}

TEST_F(Atm, ARejectedSignatureLeavesTheCheckOutAndAGoodOneFeedsItIn) {
  pass_pin();
  EXPECT_TRUE(atm->checkingSignature);
  const glm::vec3 guide_left = atm->drawer->transform().find_child("GuideLine")->transform_point({-0.5f, 0, 0});
  const glm::vec3 guide_mid = atm->drawer->transform().find_child("GuideLine")->transform_point({0.0f, 0, 0});
  // Half the line in 15 moves keeps the same step length as sign(), which takes 30 for the whole.
  // Only the length covered differs between the rejected stroke and the good one.
  drag(line(screen(guide_left), screen(guide_mid), 15));
  EXPECT_FALSE(Tollbrook::DriveThruDrawer::Instance(game)->verifiedCheck);
  EXPECT_TRUE(atm->drawer->active_self());
  EXPECT_TRUE(atm->checkingSignature);
  EXPECT_EQ(count_lines(engine::LogLevel::Info, "Done!"), 0);

  sign();
  EXPECT_FALSE(atm->drawer->active_self());
  EXPECT_TRUE(atm->checkingSignature) << "the level sees the signature on its next frame";
  frames(1);
  EXPECT_FALSE(atm->checkingSignature);
  EXPECT_EQ(count_lines(engine::LogLevel::Info, "Done!"), 1);
  EXPECT_TRUE(atm->check->get<engine::Animator>()->is_in_state("Insert"));
  EXPECT_FALSE(enter().Interactable) << "dark again for the amount";
  frames(70);
  EXPECT_FALSE(atm->Screen1->active_self());
  EXPECT_TRUE(atm->Screen2->active_self());
  // The PIN left the index at 4, and both screens share it. Without this reset the first amount
  // digit would be swallowed.
  EXPECT_EQ(atm->slotIndex, 0);
  EXPECT_EQ(text_of("pinCode2"), "I NEED = $" + amount());
  // The amount is kept as characters, unlike the PIN's numbers: for 275 the list holds '2', '7',
  // '5', so it can be turned into text as it is.
  EXPECT_EQ(std::string(atm->arr_pinCode2.begin(), atm->arr_pinCode2.end()), amount());
}

// The lit screen above the check says what the player does at each step,
// never the PIN's request once it is passed.
TEST_F(Atm, TheScreenSaysWhatToDoAtEachStep) {
  start_machine();
  EXPECT_EQ(text_of("Title"), "ENTER YOUR PIN");
  EXPECT_EQ(text_of("pinCode"), "PIN : " + pin());
  type(pin());
  EXPECT_EQ(text_of("Title"), "ENTER YOUR PIN") << "typed but not confirmed";
  press("Enter_keyCap");
  EXPECT_EQ(text_of("Title"), "SIGN THE CHECK");
  EXPECT_EQ(text_of("pinCode"), "PIN OK");
  EXPECT_EQ(slots(), "****") << "the PIN typed is masked once taken";
  frames(70);
  // Looks at the parents too, so the screen counts as lit only if nothing above it is switched
  // off.
  EXPECT_TRUE(atm->Screen1->active_in_hierarchy()) << "still lit above the check";
  sign();
  frames(1);
  EXPECT_EQ(text_of("Title"), "CHECK SIGNED");
  EXPECT_EQ(text_of("pinCode"), "PLEASE WAIT");
  frames(70);
  EXPECT_TRUE(atm->Screen2->active_self());
  EXPECT_EQ(text_of("pinCode2"), "I NEED = $" + amount());
}

// The index limit is 4 on this screen as well, though there are only three slots. After three
// digits the index is 3; a fourth digit moves it to 4 with no slot to write to; the next tap steps
// back to 3.
TEST_F(Atm, AFourthAmountDigitWritesNothingPastTheThirdSlot) {
  reach_amount_screen();
  const std::string due = amount();
  type(due);
  EXPECT_TRUE(enter_bright());
  press("Key1");
  EXPECT_EQ(amount_slots(), due) << "three slots, untouched by a fourth digit";
  EXPECT_EQ(atm->slotIndex, 4);
  press("Key1");
  EXPECT_EQ(atm->slotIndex, 3) << "the next tap steps back";
  EXPECT_EQ(amount_slots(), due);
}

TEST_F(Atm, TheWholeRunFromStartToTheReward) {
  reach_amount_screen();
  const std::string due = amount();
  type(due.substr(0, 2));
  const int counted_before = count_lines(engine::LogLevel::Info, "Count is reached!");
  EXPECT_EQ(counted_before, 0);
  EXPECT_FALSE(enter().Interactable);
  type(due.substr(2));
  EXPECT_TRUE(enter().Interactable);
  const int after_third = count_lines(engine::LogLevel::Info, "Count is reached!");
  // A tap takes two frames, and the level logs the line in every frame from the one in which the
  // amount becomes right.
  EXPECT_EQ(after_third, 2) << "one line for each frame since the third digit";
  frames(10);
  EXPECT_EQ(count_lines(engine::LogLevel::Info, "Count is reached!"), after_third + 10);

  const size_t heard_before = game.audio().headless()->cues().size();
  press("Enter_keyCap");
  const std::vector<engine::Cue> heard = game.audio().headless()->cues();
  // Keeps only the sounds added since heard_before, so a coin or fanfare from earlier in the level
  // could not satisfy the checks.
  const std::vector<engine::Cue> on_enter(heard.begin() + static_cast<long>(heard_before), heard.end());
  EXPECT_NE(std::find(on_enter.begin(), on_enter.end(), engine::Cue::Coin), on_enter.end()) << "the cash comes out";
  EXPECT_NE(std::find(on_enter.begin(), on_enter.end(), engine::Cue::Fanfare), on_enter.end()) << "with the confetti";
  EXPECT_TRUE(atm->MoneyWithdrawVFX->active_self());
  EXPECT_TRUE(atm->MoneyWithdrawVFX->get<engine::ParticleSystem>()->is_playing());
  EXPECT_TRUE(atm->conffetiFX->active_self());
  EXPECT_FALSE(atm->NextLevel->active_self());
  press("Enter_keyCap");
  press("Enter_keyCap");
  frames(95);
  EXPECT_TRUE(atm->NextLevel->active_self());
  frames(70);
  EXPECT_EQ(atm->moneyUI->text, "30");
  EXPECT_EQ(game.store().get_int("money"), 30);
  EXPECT_EQ(game.store().get_int("day"), 2);
  EXPECT_EQ(count_lines(engine::LogLevel::Info, "Level is Complete !"), 1) << "taps after the payout are the panel's";
  EXPECT_EQ(count_lines(engine::LogLevel::Info, "Saved money : 30 and At Day : 2"), 1) << "stored once";

  // The lines came in the order of play.
  std::vector<std::string> order;
  // Leaves out the line logged on every frame and the resize notice, then folds repeats that
  // follow one another into one. What remains is the order of events, whatever the number of
  // frames between them.
  for (const std::string& l : log.infos()) {
    if (l == "Count is reached!" || l == "Screen Resized") continue;
    if (order.empty() || order.back() != l) order.push_back(l);
  }
  const std::vector<std::string> expected{"Passed Correct Pin!", "Correct Signature!", "Done!", "Level is Complete !",
                                          "Saved money : 30 and At Day : 2"};
  EXPECT_EQ(order, expected);
  // Only 12 lines come before the Enter that pays out, 2 from the tap and 10 from the wait. The
  // rest must come from the frames after it, about 170 of them.
  EXPECT_GT(count_lines(engine::LogLevel::Info, "Count is reached!"), 150) << "still counting after the end";
}

TEST_F(Atm, TheHintShowsTheFirstKeyThenEnterAndWrongSlotsTurnRed) {
  auto& hint = *game.find_first<AtmHint>();
  EXPECT_EQ(hint.target(), nullptr) << "no PIN yet";
  start_machine();
  const std::string code = pin();
  EXPECT_EQ(hint.target(), &object(std::string("Key") + code[0]));
  EXPECT_TRUE(object("KeyFinger").active_self());
  type(code.substr(0, 1));
  EXPECT_EQ(hint.target(), nullptr) << "gone once the player types";
  const char wrong = code[3] == '9' ? '1' : static_cast<char>(code[3] + 1);
  type(code.substr(1, 2) + wrong);
  frames(1);
  // The first digit is right and still turns red: a full set of slots is judged as one code, not
  // digit by digit.
  EXPECT_EQ(atm->arr_pinSlots[0]->color, hint.wrong_colour);
  // This tap is the one swallowed after the fourth digit. Without it the right digit on the next
  // line would be lost instead.
  press("Key1");
  type(code.substr(3));
  frames(1);
  EXPECT_EQ(atm->arr_pinSlots[0]->color, hint.slot_colour);
  EXPECT_EQ(hint.target(), atm->Enter_keyCap.get()) << "Enter, until the PIN passes";
  press("Enter_keyCap");
  EXPECT_EQ(hint.target(), nullptr) << "the first Enter passes the PIN";
}

}  // namespace
