// The shared end of a level: heads-up set-up, the end sequence and its
// variants, the reward stored exactly once, the money count-up and the move on.
#include "frame/frame_fixture.h"
#include "frame/rewarding_level.h"
#include "frame/static_data_manager.h"
#include "platform/ui/graphic.h"

#include <limits>

using engine::GameObject;
using engine::LogLevel;

namespace {

// A level that does nothing but the shared routine, with its hooks recorded
// and the protected parts reachable from the test.
class TestLevel : public RewardingLevel {
 public:
  explicit TestLevel(EndSequence sequence, CountUpAt count_up = CountUpAt::Last)
      : RewardingLevel(std::move(sequence), count_up) {}
  using RewardingLevel::duration;
  using RewardingLevel::FinishLevel;
  using RewardingLevel::lerp;

  // What the hooks saw: the money label when the level's own start ran, and
  // the label before each of the level's frames.
  std::string label_at_level_start;
  std::vector<std::string> labels_before_level_update;
  bool skip_next_count_up = false;

 protected:
  void level_start() override { label_at_level_start = moneyUI ? moneyUI->text : ""; }
  void level_update() override {
    labels_before_level_update.push_back(moneyUI ? moneyUI->text : "");
    // With CountUpAt::Last this hook runs before the count-up, so the request still holds back the
    // same frame's count.
    if (skip_next_count_up) skip_count_up_this_frame();
    skip_next_count_up = false;
  }
};

// The reward at once, without confetti or a wait: for the count-up cases.
EndSequence reward_only() { return EndSequence{{{EndSequence::Step::Reward}}}; }

class Rewarding : public testing_support::FrameTest {
 protected:
  // Boot, the level, and the scene after it.
  void play_level(EndSequence sequence = EndSequence::common(), CountUpAt count_up = CountUpAt::Last) {
    // The build list keeps this builder after play_level has returned, so sequence and count_up
    // are captured by value. Each load points level at the newly made component.
    auto build = [this, sequence, count_up](engine::Engine& engine) {
      GameObject& manager = engine.create("Level");
      level = &manager.add<TestLevel>(sequence, count_up);
      level->moneyUI = &engine.create("moneyUI").add<engine::Text>();
      level->dayUI = &engine.create("dayUI").add<engine::Text>();
      GameObject& panel = engine.create("NextLevel");
      // Panel and confetti start hidden, so a test that sees them shown knows the end sequence did
      // it.
      panel.set_active(false);
      level->NextLevel = panel;
      GameObject& confetti = engine.create("conffetiFX");
      confetti.set_active(false);
      level->conffetiFX = confetti;
    };
    // Scene 0 has a null builder and scene 2 none, so both are empty; the level is scene 1.
    scenes(3, {nullptr, build});
    e.load_scene_now(1);
    e.step(kDt);  // the level starts
  }
  std::string money_label() const { return level->moneyUI->text; }
  bool panel_shown() const { return level->NextLevel->active_self(); }
  bool confetti_shown() const { return level->conffetiFX->active_self(); }
  // Matches only a reward paid on an empty store: 0 + 30 money, day 1 + 1.
  int saved_lines() const { return count_lines(LogLevel::Info, "Saved money : 30 and At Day : 2"); }

  TestLevel* level = nullptr;
};

TEST_F(Rewarding, HeadsUpShowsStoredMoneyAndDay) {
  play_level();
  EXPECT_EQ(money_label(), "0");
  EXPECT_EQ(level->dayUI->text, "DAY 1");
  EXPECT_EQ(level->awakeMoney, 0);
  EXPECT_EQ(store->get_int("day"), 1);
  EXPECT_FLOAT_EQ(level->duration, 1.0f);
  EXPECT_FALSE(level->saved || level->LerpMoney);

  store->set_int("money", 60);
  store->set_int("day", 3);
  play_level();
  EXPECT_EQ(money_label(), "60");
  EXPECT_EQ(level->dayUI->text, "DAY 3");
  EXPECT_EQ(level->awakeMoney, 60);
}

TEST_F(Rewarding, EndSequencesShowConfettiAndPanelAndRewardAtTheirTimes) {
  const struct {
    const char* what;
    EndSequence sequence;
    // Frames of 1/60 s: 1.5 s is 90, 2 s is 120 and 3 s is 180.
    int wait_frames;
    bool confetti_at_once;
  } cases[] = {
      {"common", EndSequence::common(), 90, true},
      {"common, 2 s", EndSequence::common(2.0), 120, true},
      {"silent wait, confetti then panel", EndSequence::wait_then_confetti_and_panel(3.0), 180, false},
      {"silent wait, panel then confetti", EndSequence::wait_then_panel_and_confetti(1.5), 90, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The case before left 30 money and day 2 behind, which would shift the amounts expected here.
    store->delete_all();
    play_level(c.sequence);
    log.reset();
    level->FinishLevel();
    EXPECT_EQ(confetti_shown(), c.confetti_at_once);
    // One frame short of the wait, so the single step after it pins the exact frame of the reward.
    steps(c.wait_frames - 1);
    EXPECT_EQ(confetti_shown(), c.confetti_at_once);
    EXPECT_FALSE(panel_shown());
    EXPECT_EQ(store->get_int("money"), 0) << "no reward before the wait ends";
    steps(1);
    // In both silent variants confetti and panel come on the same frame, so their order does not
    // show here.
    EXPECT_TRUE(confetti_shown());
    EXPECT_TRUE(panel_shown());
    EXPECT_TRUE(level->saved && level->LerpMoney);
    EXPECT_EQ(store->get_int("money"), 30);
    EXPECT_EQ(store->get_int("day"), 2);
    EXPECT_EQ(saved_lines(), 1);
  }
}

TEST_F(Rewarding, RewardIsStoredOnceHoweverOftenTheSequenceStarts) {
  play_level();
  const int saves = store->saves;
  EXPECT_FALSE(level->level_finished());
  level->FinishLevel();
  EXPECT_TRUE(level->level_finished());
  // Half of the 90-frame wait. A wait begun now would end at frame 135, within the 100 frames that
  // follow; one begun at 145 would end at 235, before the last checks at 345.
  steps(45);
  level->FinishLevel();  // again while the first still waits
  steps(100);
  level->FinishLevel();  // and after it has paid
  steps(200);
  EXPECT_EQ(store->get_int("money"), 30);
  EXPECT_EQ(store->get_int("day"), 2);
  EXPECT_EQ(store->saves, saves + 1);
  EXPECT_EQ(saved_lines(), 1);
  EXPECT_EQ(money_label(), "30");
}

TEST_F(Rewarding, MoneyCountsUpOverOneSecondTruncatingTowardZero) {
  // The label is the start plus 30 times the progress, cut toward zero: 0.25 * 30 = 7.5 shows 7,
  // and -50 + 7.5 = -42.5 shows -42, where rounding down would give -43. At 0.4 s a frame the
  // third step reaches 1.2, which counts as 1 and shows 30.
  const struct {
    int start_money;
    float dt;
    std::vector<std::string> labels;
  } cases[] = {
      {0, 0.25f, {"7", "15", "22", "30", "30", "30"}},
      {40, 0.25f, {"47", "55", "62", "70", "70"}},
      {0, 0.4f, {"12", "24", "30", "30"}},
      {-50, 0.25f, {"-42", "-35", "-27", "-20", "-20"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.start_money);
    store->delete_all();
    store->set_int("money", c.start_money);
    play_level(reward_only());
    level->FinishLevel();
    std::vector<std::string> shown;
    for (size_t i = 0; i < c.labels.size(); ++i) {
      e.step(c.dt);
      shown.push_back(money_label());
    }
    EXPECT_EQ(shown, c.labels);
    EXPECT_EQ(store->get_int("money"), c.start_money + 30) << "the label ends on the stored amount";
    EXPECT_GT(level->lerp, 1.0f) << "the progress keeps growing; only its use is clamped";
  }
}

TEST_F(Rewarding, NoCountUpBeforeTheReward) {
  play_level();
  // Two seconds, longer than both the common wait and the count-up, so either one starting unasked
  // would show.
  steps(120);
  EXPECT_EQ(money_label(), "0");
  EXPECT_FLOAT_EQ(level->lerp, 0.0f);
}

TEST_F(Rewarding, PanelControlMovesOnAtOnceWithTheFullRewardStored) {
  play_level(reward_only());
  level->FinishLevel();
  e.step(0.25f);
  EXPECT_EQ(money_label(), "7");
  const int saves = store->saves;
  log.reset();
  ASSERT_TRUE(e.find("Level")->call("Get_EndLevel_Reward_Then_Transport"));
  // The scene changes on this step; level is not used after it, as its scene has been left.
  e.step(kDt);
  EXPECT_EQ(e.active_scene_index(), 2);
  EXPECT_EQ(store->get_int("money"), 30);
  EXPECT_EQ(store->get_int("day"), 2);
  EXPECT_EQ(store->saves, saves) << "moving on stores nothing";
  EXPECT_EQ(log.warnings(), (std::vector<std::string>{"Going to Random level, Index: 2"}));
}

TEST_F(Rewarding, LevelHooksRunAfterTheHeadsUpAndAroundTheCountUp) {
  store->set_int("money", 40);
  play_level(reward_only(), CountUpAt::Last);
  EXPECT_EQ(level->label_at_level_start, "40") << "the level's start runs after the heads-up set-up";
  level->FinishLevel();
  e.step(0.25f);
  e.step(0.25f);
  EXPECT_EQ(level->labels_before_level_update.back(), "47") << "counted up last: the level sees last frame's value";

  // The first half raised the stored money to 70, so it is put back to 40.
  store->set_int("money", 40);
  play_level(reward_only(), CountUpAt::First);
  level->FinishLevel();
  e.step(0.25f);
  EXPECT_EQ(level->labels_before_level_update.back(), "47") << "counted up first: the level sees this frame's value";
}

TEST_F(Rewarding, AFrameThatSkipsTheCountUpHoldsTheLabel) {
  play_level(reward_only());
  level->FinishLevel();
  e.step(0.25f);
  level->skip_next_count_up = true;
  e.step(0.25f);
  EXPECT_EQ(money_label(), "7");
  // The skipped frame adds nothing to the progress, so the next one reaches 0.5 and shows 15, not
  // 22.
  EXPECT_FLOAT_EQ(level->lerp, 0.25f);
  e.step(0.25f);
  EXPECT_EQ(money_label(), "15") << "the next frame counts on from where it stood";
}

TEST_F(Rewarding, RewardAndCountUpHoldAtTheIntRangeWithMoneyAndDayInStep) {
  const int max = std::numeric_limits<int>::max();
  // From max - 30 the reward just fits and is paid. At max - 7 the money would overflow, and with
  // the day at max the day would, so neither number moves. 100000007 is too large for a float to
  // hold exactly, so a label counted in float alone would miss the stored amount.
  const struct {
    int money, day;
    int stored_money, stored_day;
  } cases[] = {
      // At the top a reward is paid whole or not at all, so money and day keep in step.
      {max - 30, 5, max, 6},
      {max - 7, 5, max - 7, 5},
      {30, max, 30, max},
      {max, max, max, max},
      {100000007, -3, 100000037, -2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.money);
    store->delete_all();
    store->set_int("money", c.money);
    store->set_int("day", c.day);
    play_level(reward_only());
    log.reset();
    level->FinishLevel();
    // Read before any step: a sequence without a wait pays inside FinishLevel.
    EXPECT_EQ(store->get_int("money"), c.stored_money);
    EXPECT_EQ(store->get_int("day"), c.stored_day);
    // One line is logged even when nothing is paid, with the amounts unchanged.
    EXPECT_EQ(count_lines(LogLevel::Info, "Saved money : " + std::to_string(c.stored_money) +
                                              " and At Day : " + std::to_string(c.stored_day)),
              1);
    steps(3);
    EXPECT_GE(std::stoll(money_label()), c.money);
    // With the 3 above this makes 73 frames, past the 60 of the count-up.
    steps(70);
    EXPECT_EQ(money_label(), std::to_string(c.stored_money)) << "the label ends on the stored amount";
  }
}

}  // namespace
