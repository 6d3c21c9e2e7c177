// Progress store access, the level sequence, the boot scene, the singleton
// instance and the canvas resolution.
#include <optional>

#include "frame/frame_fixture.h"
#include "frame/menu_game_manager.h"
#include "frame/resolution.h"
#include "frame/static_data_manager.h"
#include "platform/ui/canvas.h"

using engine::LogLevel;
using testing_support::FrameTest;

namespace {

using StaticData = FrameTest;

// Absent and 0 both come back as 1, and that 1 is written to the store by the read itself. The row
// with -3 shows that the check is for zero alone: a negative day is returned as it stands.
TEST_F(StaticData, GetDayNowTurnsOnlyZeroIntoOne) {
  const struct {
    std::optional<int> stored;
    int returned;
  } cases[] = {{std::nullopt, 1}, {0, 1}, {-3, -3}, {1, 1}, {7, 7}};
  for (const auto& c : cases) {
    // Each row starts from an empty store, so the nullopt row really has no "day" key instead of
    // the value left by the row before.
    store->delete_all();
    if (c.stored) store->set_int("day", *c.stored);
    EXPECT_EQ(StaticDataManager::Get_DayNow(e), c.returned) << c.stored.value_or(-999);
    EXPECT_TRUE(store->has_key("day"));
    EXPECT_EQ(store->get_int("day"), c.returned) << "the day read is the day stored";
  }
  EXPECT_EQ(store->saves, 0) << "reading the day never saves";
}

TEST_F(StaticData, GetMoneyReadsZeroWhenAbsent) {
  EXPECT_EQ(StaticDataManager::Get_Money(e), 0);
  // Unlike the day, money read while absent leaves no key behind.
  EXPECT_FALSE(store->has_key("money"));
  store->set_int("money", 45);
  EXPECT_EQ(StaticDataManager::Get_Money(e), 45);
}

// The new day is counted from the stored value, not from what Get_DayNow would return. With no day
// stored the result is 0 + 1 = 1; going through Get_DayNow first would give 2. Negative values get
// the same sums: -10 + 30 = 20 and -3 + 1 = -2.
TEST_F(StaticData, SetMoneyAndDayPaysThirtyAndOneDaySavesAndLogs) {
  const struct {
    std::optional<int> money, day;
    int new_money, new_day;
  } cases[] = {
      {std::nullopt, std::nullopt, 30, 1},
      {0, 1, 30, 2},
      {30, 2, 60, 3},
      {std::nullopt, 5, 30, 6},
      {-10, -3, 20, -2},
  };
  for (const auto& c : cases) {
    store->delete_all();
    if (c.money) store->set_int("money", *c.money);
    if (c.day) store->set_int("day", *c.day);
    // The save counter runs on across the rows, so each row compares against the count it started
    // with.
    const int saves = store->saves;
    log.reset();
    StaticDataManager::Set_Money_And_Day(e);
    // The default of -1 is no row's expected value, so a key that was never written fails here
    // instead of passing by chance.
    EXPECT_EQ(store->get_int("money", -1), c.new_money);
    EXPECT_EQ(store->get_int("day", -1), c.new_day);
    EXPECT_EQ(store->saves, saves + 1);
    EXPECT_EQ(log.infos(), (std::vector<std::string>{engine::format("Saved money : {0} and At Day : {1}", c.new_money,
                                                                      c.new_day)}));
    EXPECT_TRUE(log.warnings().empty());
  }
}

TEST_F(StaticData, ARefusedSaveIsNotReportedAsSavedAndTheRewardStaysInMemory) {
  store->refuse_saves = true;
  StaticDataManager::Set_Money_And_Day(e);
  // Both values are written before the save is attempted and are not rolled back when it is
  // refused, so play goes on with the reward.
  EXPECT_EQ(store->get_int("money"), 30);
  EXPECT_EQ(store->get_int("day"), 1);
  EXPECT_TRUE(log.infos().empty()) << "no \"Saved money\" line for a save that failed";
  ASSERT_EQ(log.warnings().size(), 1u);
  EXPECT_NE(log.warnings()[0].find("could not be saved"), std::string::npos);
}

// The target is from + 1, or 1 once that reaches the scene count: with 6 scenes, 3 goes to 4,
// while 5 would give 6 and so goes to 1. Scene 0 is never a target, and with only 2 scenes level 1
// follows itself.
TEST_F(StaticData, LoadRandomLevelGoesToTheNextIndexAndWrapsToOne) {
  const struct {
    int scene_count, from, to;
  } cases[] = {
      {6, 5, 1}, {6, 0, 1}, {6, 3, 4}, {6, 1, 2}, {2, 1, 1}, {2, 0, 1}, {3, 2, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.scene_count << " scenes, from " << c.from);
    scenes(c.scene_count);
    e.load_scene_now(c.from);
    log.reset();
    StaticDataManager::Load_RandomLevel(e);
    EXPECT_EQ(e.active_scene_index(), c.from) << "the load waits for the end of the frame";
    e.step(kDt);
    EXPECT_EQ(e.active_scene_index(), c.to);
    EXPECT_EQ(log.warnings(), (std::vector<std::string>{"Going to Random level, Index: " + std::to_string(c.to)}));
    EXPECT_TRUE(log.infos().empty());
  }
}

TEST_F(StaticData, RestartLevelReloadsTheActiveScene) {
  int built = 0;
  // The active index is 2 with or without a reload, so the builder counts its runs: one for
  // load_scene_now and one for the restart.
  scenes(4, {nullptr, nullptr, [&](engine::Engine&) { ++built; }});
  e.load_scene_now(2);
  StaticDataManager::Restart_Level(e);
  e.step(kDt);
  EXPECT_EQ(e.active_scene_index(), 2);
  EXPECT_EQ(built, 2);
}

TEST_F(StaticData, BootSceneWipesTheStoreAndLoadsSceneOneAfterTwoSeconds) {
  auto boot = [](engine::Engine& engine) { engine.create("Menu_GameManager").add<Menu_GameManager>(); };
  scenes(3, {boot});
  store->set_int("money", 90);
  store->set_int("day", 4);
  store->set_string("name", "Ada");
  e.load_scene_now(0);
  EXPECT_TRUE(store->values().empty()) << "wiped as soon as the boot manager exists";

  // The wait ends on exactly the 120th step: after 119 the boot scene is still active, and one
  // more brings scene 1.
  steps(119);
  EXPECT_EQ(e.active_scene_index(), 0);
  steps(1);
  EXPECT_EQ(e.active_scene_index(), 1);
  EXPECT_EQ(count_lines(LogLevel::Warning, "Going to Random level, Index: 1"), 1);
  // Five more waits' worth of steps. A sequence that outlived its scene would load again and move
  // on from scene 1 to scene 2.
  steps(600);
  EXPECT_EQ(e.active_scene_index(), 1) << "the boot sequence ended with its scene";
  EXPECT_EQ(StaticDataManager::Get_Money(e), 0);
  EXPECT_EQ(StaticDataManager::Get_DayNow(e), 1);
}

TEST_F(StaticData, StartGameSkipsTheWaitAndTheBootSequenceNeverFires) {
  auto boot = [](engine::Engine& engine) { engine.create("Menu_GameManager").add<Menu_GameManager>(); };
  scenes(3, {boot});
  e.load_scene_now(0);
  steps(30);
  ASSERT_TRUE(e.find("Menu_GameManager")->call("StartGame"));
  steps(1);
  EXPECT_EQ(e.active_scene_index(), 1);
  // Step 120, where the boot wait would have run out, falls within these steps. A late firing
  // would show as scene 2 and as a second warning line.
  steps(300);
  EXPECT_EQ(e.active_scene_index(), 1);
  EXPECT_EQ(log.warnings(), (std::vector<std::string>{"Going to Random level, Index: 1"}));
}

TEST_F(StaticData, ASecondInstanceInTheSceneDestroysItsOwnObject) {
  // The objects are followed through Refs, because alive() can still be asked after the object
  // itself has been destroyed.
  engine::Ref<engine::GameObject> first, second;
  engine::Ref<StaticDataManager> first_manager;
  auto two = [&](engine::Engine& engine) {
    engine::GameObject& a = engine.create("First");
    first_manager = &a.add<StaticDataManager>();
    first = a;
    engine::GameObject& b = engine.create("Second");
    b.add<StaticDataManager>();
    second = b;
  };
  auto one = [](engine::Engine& engine) { engine.create("Only").add<StaticDataManager>(); };
  scenes(3, {two, nullptr, one});
  e.load_scene_now(0);
  // The first manager holds the instance from the moment it is added, and adding the second does
  // not displace it. The duplicate's removal is checked only after a step.
  EXPECT_EQ(StaticDataManager::Instance(e).get(), first_manager.get());
  e.step(kDt);
  EXPECT_TRUE(first.alive());
  EXPECT_FALSE(second.alive());
  EXPECT_EQ(StaticDataManager::Instance(e).get(), first_manager.get());

  // Scene 1 has no manager, so the instance left by scene 0 must read as dead. Were it still taken
  // for live, the manager in scene 2 would count as a duplicate and destroy itself.
  e.load_scene_now(1);
  EXPECT_FALSE(StaticDataManager::Instance(e).alive()) << "no live instance after the scene change";
  e.load_scene_now(2);
  ASSERT_TRUE(StaticDataManager::Instance(e).alive());
  EXPECT_EQ(StaticDataManager::Instance(e)->game_object().name, "Only");
}

TEST_F(StaticData, TwoGamesInOneProcessKeepTheirOwnProgressScenesAndInstance) {
  scenes(3, {[](engine::Engine& engine) { engine.create("Here").add<StaticDataManager>(); }});
  e.load_scene_now(0);
  store->set_int("money", 90);
  engine::Engine other;
  other.set_build_list({{"Boot", [](engine::Engine& engine) { engine.create("There").add<StaticDataManager>(); }},
                        {"Level", [](engine::Engine&) {}}});
  other.load_scene_now(0);
  ASSERT_NE(other.find("There"), nullptr);
  // One step is enough for a duplicate to be destroyed, as the test before this one shows, so both
  // objects surviving it means the instance is held per engine.
  other.step(kDt);
  EXPECT_NE(other.find("There"), nullptr) << "the other game's instance is no second copy of this one's";
  EXPECT_NE(e.find("Here"), nullptr);

  StaticDataManager::Set_Money_And_Day(other);
  EXPECT_EQ(StaticDataManager::Get_Money(other), 30);
  EXPECT_EQ(StaticDataManager::Get_Money(e), 90);
  // The save made for the other game must not be counted in this game's store.
  EXPECT_EQ(store->saves, 0);
  StaticDataManager::Load_RandomLevel(other);
  other.step(kDt);
  EXPECT_EQ(other.active_scene_index(), 1);
  EXPECT_EQ(e.active_scene_index(), 0);
}

TEST_F(StaticData, ResolutionFixesTheCanvasReferenceSizeWhenTheLevelStarts) {
  engine::GameObject& canvas = e.create("Canvas");
  engine::CanvasScaler& scaler = canvas.add<engine::CanvasScaler>();
  scaler.reference_resolution = {800, 600};
  canvas.add<Resolution>();
  // Adding the component changes nothing by itself; the new size and its single log line come with
  // the steps.
  EXPECT_EQ(scaler.reference_resolution, glm::vec2(800, 600)) << "not before the level starts";
  steps(3);
  EXPECT_EQ(scaler.reference_resolution, glm::vec2(1920, 1080));
  EXPECT_EQ(log.infos(), (std::vector<std::string>{"Screen Resized"}));
}

}  // namespace
