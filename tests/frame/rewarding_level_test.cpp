// The shared end of a level: heads-up set-up, the end sequence and its
// variants, the reward stored exactly once, the money count-up and the move on.
#include "frame/frame_fixture.h"
#include "frame/rewarding_level.h"
#include "frame/static_data_manager.h"
#include "platform/ui/graphic.h"

using engine::GameObject;
using engine::LogLevel;

namespace {

// A level that does nothing but the shared routine, with the protected parts
// reachable from the test.
class TestLevel : public RewardingLevel {
 public:
  explicit TestLevel(EndSequence sequence) : RewardingLevel(std::move(sequence)) {}
  using RewardingLevel::duration;
  using RewardingLevel::lerp;
  void Finish() { start_coroutine(UnlockNextLevel()); }
  void Reward() { Update_PlayerWithMoney(); }

 protected:
  void start() override { SetUpHud(); }
  void update() override { CountUpMoney(); }
};

class Rewarding : public testing_support::FrameTest {
 protected:
  // Boot, the level, and the scene after it.
  void play_level(EndSequence sequence = EndSequence::common()) {
    auto build = [this, sequence](engine::Engine& engine) {
      GameObject& manager = engine.create("Level");
      level = &manager.add<TestLevel>(sequence);
      level->moneyUI = &engine.create("moneyUI").add<engine::Text>();
      level->dayUI = &engine.create("dayUI").add<engine::Text>();
      GameObject& panel = engine.create("NextLevel");
      panel.set_active(false);
      level->NextLevel = panel;
      GameObject& confetti = engine.create("conffetiFX");
      confetti.set_active(false);
      level->conffetiFX = confetti;
    };
    scenes(3, {nullptr, build});
    e.load_scene_now(1);
    e.step(kDt);  // the level starts
  }
  std::string money_label() const { return level->moneyUI->text; }
  bool panel_shown() const { return level->NextLevel->active_self(); }
  bool confetti_shown() const { return level->conffetiFX->active_self(); }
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
    store->delete_all();
    play_level(c.sequence);
    log.reset();
    level->Finish();
    EXPECT_EQ(confetti_shown(), c.confetti_at_once);
    steps(c.wait_frames - 1);
    EXPECT_EQ(confetti_shown(), c.confetti_at_once);
    EXPECT_FALSE(panel_shown());
    EXPECT_EQ(store->get_int("money"), 0) << "no reward before the wait ends";
    steps(1);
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
  level->Finish();
  steps(45);
  level->Finish();  // again while the first still waits
  steps(100);
  level->Finish();  // and after it has paid
  level->Reward();
  steps(200);
  EXPECT_EQ(store->get_int("money"), 30);
  EXPECT_EQ(store->get_int("day"), 2);
  EXPECT_EQ(store->saves, saves + 1);
  EXPECT_EQ(saved_lines(), 1);
  EXPECT_EQ(money_label(), "30");
}

TEST_F(Rewarding, MoneyCountsUpOverOneSecondTruncatingTowardZero) {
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
    play_level();
    level->Reward();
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
  steps(120);
  EXPECT_EQ(money_label(), "0");
  EXPECT_FLOAT_EQ(level->lerp, 0.0f);
}

TEST_F(Rewarding, PanelControlMovesOnAtOnceWithTheFullRewardStored) {
  play_level();
  level->Reward();
  e.step(0.25f);
  EXPECT_EQ(money_label(), "7");
  const int saves = store->saves;
  log.reset();
  ASSERT_TRUE(e.find("Level")->call("Get_EndLevel_Reward_Then_Transport"));
  e.step(kDt);
  EXPECT_EQ(e.active_scene_index(), 2);
  EXPECT_EQ(store->get_int("money"), 30);
  EXPECT_EQ(store->get_int("day"), 2);
  EXPECT_EQ(store->saves, saves) << "moving on stores nothing";
  EXPECT_EQ(log.warnings(), (std::vector<std::string>{"Going to Random level, Index: 2"}));
}

}  // namespace
