// The drive-through cashier, played through the pointer on its real scene.
#include <gtest/gtest.h>

#include <array>

#include "components/cashier_controller.h"
#include "components/selectable_cash_controller.h"
#include "levels/teller/drive_thru.h"
#include "scenes/drive_thru_scene.h"
#include "support/level_fixture.h"
#include "support/screen_shape.h"
#include "table_view.h"

namespace {

using engine::LogLevel;
using Tollbrook::DriveThruMgr;

// Plays the level by projecting objects to screen points, tapping or dragging there, and stepping
// frames until the animations settle. The helpers build on one another: start() brings a check,
// sign() opens the notes, and pay_exactly() reads what is still due from the level itself.
class DriveThru : public testing_support::LevelTest {
 protected:
  void SetUp() override {
    level = load_level<DriveThruMgr>(scenes::kDriveThruScene);
    ASSERT_NE(level, nullptr);
  }
  // Matches on the note's current value, so a test that changes a value changes what this finds.
  // The first match wins; with none the test is marked failed and null comes back, which
  // tap_note() skips.
  engine::GameObject* note(int value) {
    for (const auto& n : level->selectableCashControllers) {
      if (n && n->value == value) return &n->game_object();
    }
    ADD_FAILURE() << "no $" << value << " note";
    return nullptr;
  }
  void tap_note(int value) {
    if (engine::GameObject* n = note(value)) tap(screen(*n));
  }
  // START, then the car's drive in and the tube's trip to the cashier.
  void start() {
    tap(screen(*game.find("NewRound")));
    // 300 frames; the check has to be on the desk before sign() can draw on it.
    frames(60 * 5);
  }
  // One stroke along the signing line.
  void sign() {
    engine::GameObject* line = game.find("GuideLine");
    ASSERT_NE(line, nullptr);
    std::vector<glm::vec2> points;
    // 31 points from the line's left end to its right in local x: i = 0 gives -0.5, 15 gives 0 and
    // 30 gives 0.5. The float divisor matters, as whole-number division would stay at 0 until the
    // last point.
    for (int i = 0; i <= 30; ++i) {
      points.push_back(screen(line->transform().transform_point({-0.5f + i / 30.0f, 0.0f, 0.0f})));
    }
    drag(points);
    frames(2);
  }
  // The fewest notes that make up the amount.
  static std::vector<int> change(int amount) {
    std::vector<int> notes;
    // Takes the largest note that still fits, which is the fewest for these values: 68 becomes 50,
    // 10, 5, 1, 1, 1. The 1 guarantees the loop ends on the exact amount; zero or less gives no
    // notes.
    for (int v : {100, 50, 20, 10, 5, 1}) {
      while (amount >= v) {
        notes.push_back(v);
        amount -= v;
      }
    }
    return notes;
  }
  void pay_exactly() {
    // The list is worked out once, before the first tap, so notes landing later and lowering
    // currentAmount can't change which ones are tapped.
    for (int v : change(level->currentAmount)) tap_note(v);
    frames(90);
  }
  int in_tray() const { return static_cast<int>(level->billParent->transform().children().size()); }

  DriveThruMgr* level = nullptr;
};

TEST_F(DriveThru, ThreePaidCarsAndOnlyThenTheReward) {
  EXPECT_EQ(level->roundIndex, 0);
  start();
  for (int round = 1; round <= 3; ++round) {
    SCOPED_TRACE(round);
    EXPECT_EQ(level->roundIndex, round);
    // With at most 99 due, a single 100 note is always too much, which the overpaying test relies
    // on.
    ASSERT_TRUE(level->currentAmount >= 1 && level->currentAmount <= 99);
    EXPECT_EQ(text_of("registerText"), "$" + std::to_string(level->clientBillAmount));
    EXPECT_EQ(text_of("checkAmount"), "$" + std::to_string(level->clientBillAmount));
    EXPECT_TRUE(game.find("check")->active_self()) << "the tube brought the check";
    tap_note(1);
    frames(90);
    EXPECT_EQ(level->currentAmount, level->clientBillAmount) << "no notes before the check is signed";
    sign();
    EXPECT_TRUE(level->isSelectingCash);
    EXPECT_FALSE(game.find("check")->active_self());
    pay_exactly();
    EXPECT_EQ(text_of("registerText"), "$0");
    // The completion line is logged as soon as the third car is paid, while the panel only shows
    // during the long wait that follows.
    EXPECT_EQ(count_lines(LogLevel::Info, "Level Completed!"), round == 3 ? 1 : 0);
    EXPECT_FALSE(level->NextLevel->active_self()) << "no panel yet";
    frames(60 * 9);  // tube back, the car leaves, the next one arrives, the tube brings its check
  }
  EXPECT_EQ(level->roundIndex, 3);
  EXPECT_TRUE(level->level_finished());
  EXPECT_TRUE(level->NextLevel->active_self());
  EXPECT_NEAR(level->car->transform().position().x, level->carStopPosition->transform().position().x, 1e-3f)
      << "the last car stays at the window";
  EXPECT_EQ(count_lines(LogLevel::Info, "Level Completed!"), 1);
  EXPECT_EQ(game.store().get_int("money"), 30);
}

TEST_F(DriveThru, OverpayingShowsThePanelAndTryAgainRestarts) {
  start();
  sign();
  const int due = level->currentAmount;
  tap_note(100);
  frames(75);
  // The amount goes below zero instead of stopping there: with 40 due, the 100 note leaves -60 and
  // the till reads "$-60".
  EXPECT_EQ(level->currentAmount, due - 100);
  EXPECT_EQ(text_of("registerText"), "$" + std::to_string(due - 100)) << "the minus right after the $";
  EXPECT_TRUE(level->uiContent->active_self());
  EXPECT_TRUE(level->failed->active_self());
  EXPECT_EQ(level->roundIndex, 1);
  tap(screen(*game.find("Restart_Level")));
  frames(3);
  // Looked up afresh, because the fixture's pointer was taken before the restart.
  auto* again = game.find_first<DriveThruMgr>();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->roundIndex, 0) << "the level from the start";
}

TEST_F(DriveThru, NotesCountWhenTheyLandInAnyOrderAndAnExtraOneOverpays) {
  start();
  sign();
  // Set by hand so that 20, 5 and 1 pay it exactly. The till shows the amount less the notes in
  // the air, 26 - 20 = 6, then 1, then 0, while currentAmount waits for the landings.
  level->currentAmount = 26;
  tap_note(20);  // two quick taps, both in the air at once
  EXPECT_EQ(text_of("registerText"), "$6") << "the till shows each tap at once";
  tap_note(5);
  EXPECT_EQ(text_of("registerText"), "$1");
  EXPECT_EQ(level->currentAmount, 26) << "only landings change the amount";
  tap_note(1);
  EXPECT_EQ(text_of("registerText"), "$0") << "paid, as the player sees it, before anything lands";
  EXPECT_FALSE(level->uiContent->active_self());
  frames(75);
  EXPECT_EQ(text_of("registerText"), "$0") << "the landings confirm it";
  EXPECT_EQ(level->currentAmount, 0);
  EXPECT_FALSE(level->uiContent->active_self());
  // The bill is already at zero, so one more note takes it to -1 and brings up the panel.
  tap_note(1);  // the tube is on its way back
  frames(75);
  EXPECT_EQ(level->currentAmount, -1);
  EXPECT_TRUE(level->uiContent->active_self());
  tap_note(5);
  frames(75);
  EXPECT_EQ(level->currentAmount, -6);
  EXPECT_TRUE(level->uiContent->active_self()) << "a later landing keeps it";
}

TEST_F(DriveThru, ANoteLandingAfterTheLastCarIsPaidCountsButShowsNothing) {
  start();
  sign();
  // Must be set before paying, since it is the payment that finishes the level when the round is
  // the last.
  level->roundIndex = DriveThruMgr::kLastRound;  // as the third car
  pay_exactly();
  ASSERT_TRUE(level->level_finished());
  tap_note(1);
  EXPECT_EQ(text_of("registerText"), "$0") << "the level is won: the till is done";
  frames(75);
  EXPECT_EQ(level->currentAmount, -1) << "the landing still counts";
  EXPECT_FALSE(level->uiContent->active_self()) << "no TOO MUCH! under the next-level panel";
  EXPECT_EQ(text_of("registerText"), "$0");
}

TEST_F(DriveThru, NotesInFlightAtANewRoundAreDestroyedUncounted) {
  start();
  sign();
  tap_note(1);
  frames(75);
  EXPECT_EQ(in_tray(), 1);
  // One note now lies in the tray and another is two frames into its flight, so the new round has
  // both kinds to clear.
  tap_note(5);
  frames(2);
  level->NewRound();
  frames(2);
  const int fresh = level->currentAmount;
  EXPECT_EQ(text_of("registerText"), "$" + std::to_string(fresh)) << "the new bill, nothing in the air taken off";
  frames(60);
  EXPECT_EQ(level->currentAmount, fresh) << "the note in the air never lands";
  EXPECT_EQ(in_tray(), 0);
}

TEST_F(DriveThru, AnEmptyTrackerAtPenUpCountsAsSigned) {
  level->currentSignController->checkedList.clear();
  // Called directly, without a stroke or a started round: with no points in the list, none is left
  // unticked and the check passes.
  level->Check();
  EXPECT_TRUE(level->isSelectingCash);
  EXPECT_FALSE(game.find("check")->active_self());
}

TEST_F(DriveThru, AStrokeThatMissesThePointsIsClearedAndTheNotesStayShut) {
  start();
  engine::GameObject* line = game.find("GuideLine");
  const glm::vec2 a = screen(line->transform().transform_point({-0.5f, 0.0f, 0.0f}));
  // Only ten pixels from the line's left end, far short of the full stroke sign() makes.
  drag(LevelTest::line(a, a + glm::vec2(10, 0), 3));
  frames(2);
  EXPECT_FALSE(level->isSelectingCash);
  for (bool b : level->currentSignController->checkedList) EXPECT_FALSE(b);
  const auto cues = heard_since();
  EXPECT_NE(std::find(cues.begin(), cues.end(), engine::Cue::Wrong), cues.end()) << "the wiped stroke buzzes";
  sign();
  const auto signed_cues = heard_since();
  EXPECT_NE(std::find(signed_cues.begin(), signed_cues.end(), engine::Cue::Correct), signed_cues.end()) << "the signature chimes";
}

TEST_F(DriveThru, WithTwoNamesEveryCheckBearsTheFirst) {
  level->nameList = {"Ada Byrne", "Teller"};
  // If the pick were even between both names, one round could show the first by luck; eight in a
  // row would happen once in 256.
  for (int i = 0; i < 8; ++i) {
    level->NewRound();
    EXPECT_EQ(text_of("checkName"), "Ada Byrne");
  }
}

TEST_F(DriveThru, ATapOfAValueTheCounterDoesNotPayOutIsIgnoredWithOneWarning) {
  start();
  sign();
  // Turns a real note into a 3, which note(3) then finds, so the taps go through the pointer as
  // usual.
  level->selectableCashControllers.front()->value = 3;
  const int due = level->currentAmount;
  tap_note(3);
  tap_note(3);
  frames(60);
  EXPECT_EQ(level->currentAmount, due);
  // Both taps are counted, but only the first one logs.
  EXPECT_EQ(level->unknown_taps(), 2);
  EXPECT_EQ(log.warnings().size(), 1u);
}

TEST(SelectableCash, TapsRaiseTheValueToEveryListenerInOrderAndNothingWithout) {
  engine::Engine e;
  auto& note = e.create("Note").add<Tollbrook::SelectableCashController>();
  note.Clicked();  // no listener: nothing happens
  note.value = -5;
  std::vector<std::string> heard;
  // A "?" is added when the sender isn't the note itself, so the comparison below checks the
  // sender as well as the amount.
  auto a = note.CashClicked.subscribe([&](engine::Object* s, const Tollbrook::CashClickedEventArgs& args) {
    heard.push_back("a" + std::to_string(args.amount) + (s == &note ? "" : "?"));
  });
  auto b = note.CashClicked.subscribe(
      [&](engine::Object*, const Tollbrook::CashClickedEventArgs& args) { heard.push_back("b" + std::to_string(args.amount)); });
  note.Clicked();
  // Calling by name reaches the same method, hence the second a, b pair in the expected list.
  note.game_object().call("Clicked");
  EXPECT_EQ(heard, (std::vector<std::string>{"a-5", "b-5", "a-5", "b-5"}));
}

// Upright the counter runs on towards the teller down to the screen's
// bottom edge, where the narrow screen looked down onto bare floor;
// sideways the counter stands as built.
TEST_F(DriveThru, UprightTheCounterRunsOnToTheScreensBottom) {
  testing_support::expect_counter_runs_to_the_bottom_upright(game, "CounterRuns", 1.03f);
}

// Upright the register's display hangs over the check while it is signed,
// and comes down into the check's place while the notes are paid: then the
// car shows above it and the notes below it, neither under it.
TEST_F(DriveThru, UprightTheDisplayMakesWayForTheCheckAndThenForTheCar) {
  game.set_screen_size({390, 844});
  const engine::GameObject& till = *game.find("Register");
  const auto box_of = [&](const engine::GameObject& o) {
    std::vector<glm::vec2> quad;
    // The corners go round the face in order, so the sides of the projected quad don't cross.
    for (const glm::vec2 c : {glm::vec2(-0.5f, -0.5f), glm::vec2(0.5f, -0.5f), glm::vec2(0.5f, 0.5f), glm::vec2(-0.5f, 0.5f)}) {
      quad.push_back(screen(o.transform().transform_point({c.x, c.y, -0.5f})));
    }
    return quad;
  };
  const auto covers = [&](const engine::GameObject& o, glm::vec3 world) { return testing_support::inside(box_of(o), screen(world)); };
  start();
  ASSERT_TRUE(game.find("check")->active_self());
  const glm::vec3 sum = game.find("checkAmount")->transform().position();
  EXPECT_FALSE(covers(till, sum)) << "the display over the check's sum";
  // The height while the check is up, kept to measure the drop after signing.
  const float over = till.transform().position().y;
  sign();
  frames(60 * 3);
  ASSERT_FALSE(game.find("check")->active_self()) << "the check went";
  EXPECT_LT(till.transform().position().y, over - 0.5f) << "the display came down";
  const glm::vec3 car = level->car->transform().position() + glm::vec3(0, 0.6f, 0);  // the body's middle
  EXPECT_FALSE(covers(till, car)) << "the display over the car";
  // Each note is tested at its centre only, not over its whole face.
  for (const auto& n : level->selectableCashControllers) {
    EXPECT_FALSE(covers(till, n->game_object().transform().position())) << n->value;
  }
}

}  // namespace
