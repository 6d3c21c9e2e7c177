// The coin collector, played through the pointer on its real scenes: the
// three-type level of the cycle and the two-type variant.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/bots/bots.h"
#include "platform/audio/audio.h"
#include "levels/cash/collector_hint.h"
#include "levels/cash/money_collector.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/camera.h"
#include "frame/static_data_manager.h"
#include "scenes/money_collector_scene.h"
#include "scenes/money_counter_scene.h"
#include "support/bot_runner.h"
#include "support/collector_hand.h"
#include "support/level_fixture.h"
#include "table_view.h"

namespace {

using Division = MoneyCollector_GameManager::Division;
using Rounds = MoneyCollector_GameManager::Rounds;

// Plays the coin collector with a finger and reads the outcome from the level's own state. The
// fixture loads a scene, keeps its manager and passes the finger's work to a CollectorHand on the
// same engine. A full round goes start_play, choose, fill until isFull, deliver to the target
// plate, then run_until a time counted from the moment deliver returned. Results come back through
// the manager, the counter under each target plate and the text on the buttons. A scene reloaded
// by the level itself leaves the manager pointer behind, so such a test looks the new one up.
class Collector : public testing_support::LevelTest {
 protected:
  void SetUp() override { load(scenes::kMoneyCollectorScene); }

  // ASSERT_NE may only stand in a function returning void, so the manager is handed over through
  // the member and not returned. Calling this again in the middle of a test starts over on a fresh
  // scene with a fresh manager.
  void load(std::string_view scene) {
    manager = load_level<MoneyCollector_GameManager>(scene);
    ASSERT_NE(manager, nullptr);
  }
  engine::GameObject& object(const std::string& name) { return hand.object(name); }
  glm::vec3 plate_position(const std::string& name) { return hand.position(name); }
  std::vector<engine::GameObject*> coins(const std::string& type) { return hand.coins(type); }
  // Counts the coins that carry a CollectedItem marked as collected. A coin the zone has counted
  // loses that component, so this number falls after a pour; it tells what the vacuum holds, not
  // what was delivered.
  int collected(const std::string& type) {
    int n = 0;
    for (engine::GameObject* c : coins(type)) {
      if (auto* item = c->get<CollectedItem>(); item && item->isCollected) ++n;
    }
    return n;
  }
  void start_play() { hand.start_play(); }
  // The front edge of a heap gives a part of a load; its size.
  size_t take_part_load(const std::string& type) {
    // Stopping 0.75 short of the heap's centre in z lets the vacuum reach only the near coins. How
    // many come in depends on how the heap lies, so callers check that the size is above 0 and
    // below the capacity and name no exact number.
    glide_to(plate_position("StartPlate" + type) - glm::vec3(0, 0, 0.75f));
    frames(3);
    return manager->Coins.size();
  }
  void choose(const std::string& type) { hand.choose(type); }
  void glide_to(glm::vec3 world) { hand.glide_to(world); }
  void lift() { hand.lift(); }
  void fill(const std::string& type) { hand.fill(type); }
  double deliver(const std::string& type) { return hand.deliver(type); }
  void pour_on(const std::string& type) { hand.pour_on(type); }
  void run_until(double time) { hand.run_until(time); }
  // The counting zone is found as the target plate's first child, so another child placed before
  // it would break this lookup.
  DivisionCounter& counter(const std::string& type) {
    return *object("TargetPlate" + type).transform().child(0)->game_object().get<DivisionCounter>();
  }
  std::string share(const std::string& type) {
    return object("CollectorUI_OnClick:" + type).transform().find_child("textLabel")->game_object().get<engine::Text>()->text;
  }

  // Searches the device's whole record, so it proves that a cue has sounded but not when or how
  // often. Where that matters, the tests use heard_since().
  bool heard(engine::Cue cue) {
    const auto cues = game.audio().headless()->cues();
    return std::find(cues.begin(), cues.end(), cue) != cues.end();
  }

  MoneyCollector_GameManager* manager = nullptr;
  // The engine lives in the base fixture and is therefore built before this member is given it.
  testing_support::CollectorHand hand{game};
};

TEST_F(Collector, LevelStartsStillWithTheHudAndTheThreeTypeVariant) {
  EXPECT_EQ(manager->moneyUI->text, "0");
  EXPECT_EQ(manager->dayUI->text, "DAY 1");
  EXPECT_TRUE(manager->_3Types);
  EXPECT_FALSE(manager->_2Types);
  EXPECT_EQ(manager->capacity(), 20);
  EXPECT_FLOAT_EQ(manager->forceFactor, 1.0f);
  EXPECT_EQ(manager->division, Division::None);
  EXPECT_EQ(manager->rounds, Rounds::Idle);
  EXPECT_FALSE(manager->NextLevel->active_self());
  for (const char* type : {"Silver", "Gold", "Diamond"}) {
    EXPECT_EQ(share(type), "0%");
    // A target plate is closed to the vacuum at first; its colliders come on when a load of its
    // type is full.
    EXPECT_FALSE(object(std::string("TargetPlate") + type).get<engine::BoxCollider>()->enabled());
    auto* tag = object(std::string("TargetPlate") + type).get<ItemDivision>();
    EXPECT_TRUE(tag->isPlate);
    EXPECT_EQ(tag->cointype, type);
    for (engine::GameObject* c : coins(type)) {
      EXPECT_EQ(c->tag, "coin");
      // All three parts matter later: a coin the zone counts is stripped of its body and its box,
      // which is how the pour tests tell counted coins from loose ones.
      EXPECT_TRUE(c->get<engine::MeshCollider>() && c->get<engine::BoxCollider>() && c->get<engine::Rigidbody>());
    }
    // 24 coins against a capacity of 20: a full load leaves four on the heap.
    EXPECT_EQ(coins(type).size(), 24u);
  }
  EXPECT_EQ(object("StartPlateGold").get<ItemDivision>()->currentState, "B");
  EXPECT_EQ(object("StartPlateDiamond").get<ItemDivision>()->currentState, "C");

  // Before START the vacuum stays where it is.
  const glm::vec3 rest = manager->VaccumObj->transform().parent()->position();
  glide_to(plate_position("StartPlateSilver"));
  EXPECT_EQ(manager->VaccumObj->transform().parent()->position(), rest);
  EXPECT_FALSE(manager->movable());
}

TEST_F(Collector, AfterStartTheVacuumFollowsTheFingerAtItsHeight) {
  start_play();
  EXPECT_TRUE(manager->movable());
  const glm::vec3 goal = plate_position("TargetPlateDiamond");
  glide_to(goal);
  frames(1);
  const glm::vec3 at = manager->VaccumObj->transform().parent()->position();
  // The finger steers x and z only. The height is fixed at kVacuumHeight whatever the y of the
  // goal, which is why y is compared with the constant and not with the goal.
  EXPECT_NEAR(at.x, goal.x, 0.02f);
  EXPECT_NEAR(at.z, goal.z, 0.02f);
  EXPECT_FLOAT_EQ(at.y, MoneyCollector_GameManager::kVacuumHeight);
  // A lifted finger leaves the vacuum where the finger last was.
  lift();
  frames(10);
  EXPECT_NEAR(manager->VaccumObj->transform().parent()->position().x, goal.x, 0.02f);
}

TEST_F(Collector, NothingIsSuckedBeforeATypeIsChosenAndOtherTypesPassUntouched) {
  start_play();
  const glm::vec3 heap = plate_position("StartPlateSilver");
  // The first two points are opposite corners around the heap, so the way between them crosses its
  // middle: the vacuum does pass over coins, and leaves them because no type is chosen.
  for (glm::vec3 step : {glm::vec3(-0.4f, 0, -0.4f), glm::vec3(0.4f, 0, 0.4f), glm::vec3(-0.4f, 0, 0.4f)}) {
    glide_to(heap + step);
  }
  EXPECT_TRUE(manager->Coins.empty());
  EXPECT_EQ(collected("Silver"), 0);

  choose("Gold");
  // Gold is division B, the same letter StartPlateGold carries, and stands second in the colour
  // order, hence the index 1 checked at the end.
  EXPECT_EQ(manager->division, Division::B);
  for (glm::vec3 step : {glm::vec3(0.4f, 0, -0.4f), glm::vec3(-0.4f, 0, 0.4f), glm::vec3(0, 0, 0)}) {
    glide_to(heap + step);
  }
  EXPECT_TRUE(manager->Coins.empty());
  EXPECT_EQ(collected("Silver"), 0);
  // The vacuum wears the chosen type's colour.
  EXPECT_EQ(manager->VaccumObj->get<engine::MeshRenderer>()->material, manager->vaccumCoin_ColourOrder[1]);
}

TEST_F(Collector, TheLoadIsFullExactlyAtItsCapacityAndTakesNothingMoreUntilPoured) {
  start_play();
  choose("Silver");
  EXPECT_TRUE(object("StartPlateSilver").get<engine::BoxCollider>()->enabled());
  fill("Silver");
  ASSERT_TRUE(manager->isFull);
  EXPECT_EQ(manager->Coins.size(), 20u);
  EXPECT_EQ(collected("Silver"), 20);
  EXPECT_TRUE(heard(engine::Cue::Pick) && heard(engine::Cue::Correct)) << "coins drawn in, a full load";
  // Filling up swaps the plates: the start plate's two colliders go off and the target plate's two
  // come on, so the full vacuum can now be noticed over its goal.
  EXPECT_FALSE(object("StartPlateSilver").get<engine::BoxCollider>()->enabled());
  EXPECT_FALSE(object("StartPlateSilver").get<engine::MeshCollider>()->enabled());
  EXPECT_TRUE(object("TargetPlateSilver").get<engine::BoxCollider>()->enabled());
  EXPECT_TRUE(object("TargetPlateSilver").get<engine::MeshCollider>()->enabled());
  // The coins taken in sit inside the vacuum, carried by it.
  for (const auto& body : manager->Coins) {
    EXPECT_EQ(body->transform().parent(), manager->center.get());
    EXPECT_GT(body->transform().position().y, 1.4f);
  }
  // Sweeping the rest of the heap takes nothing more.
  const glm::vec3 heap = plate_position("StartPlateSilver");
  for (glm::vec3 step : {glm::vec3(-0.5f, 0, -0.5f), glm::vec3(0.5f, 0, 0.5f), glm::vec3(0.5f, 0, -0.5f)}) {
    glide_to(heap + step);
  }
  EXPECT_EQ(manager->Coins.size(), 20u);
  EXPECT_EQ(collected("Silver"), 20);
}

TEST_F(Collector, ACoinEnteringTwiceCountsTwiceButIsPulledOnce) {
  start_play();
  choose("Silver");
  // One coin lifted off its heap to the middle of the table, where the
  // vacuum passes over it, away from it, and over it again.
  engine::GameObject& loose = *coins("Silver").front();
  loose.transform().set_position({-1.2f, 1.03f, 0.65f});
  // Half a second for the moved coin to come to rest before the vacuum passes over it.
  frames(30);
  glide_to({-1.2f, 1.0f, 0.65f});
  frames(2);
  ASSERT_EQ(manager->Coins.size(), 1u);
  EXPECT_EQ(loose.transform().parent(), manager->center.get()) << "drawn into the vacuum";
  // Taken out of the vacuum again by hand and laid back on the table.
  loose.transform().set_parent(nullptr, true);
  loose.transform().set_position({-2.2f, 1.03f, 0.65f});
  frames(30);
  glide_to({-2.2f, 1.0f, 0.65f});
  frames(2);
  EXPECT_EQ(manager->Coins.size(), 2u) << "a second entry, a second entry in the load";
  // The load is a list of entries and not a set of coins: the same body stands in it twice, so
  // size() reads 2 with one coin taken. The second entry does not move the coin, which keeps its
  // null parent and stays low on the table.
  EXPECT_EQ(manager->Coins[0], manager->Coins[1]);
  EXPECT_EQ(loose.transform().parent(), nullptr) << "not snapped again";
  EXPECT_LT(loose.transform().position().y, 1.2f);
}

TEST_F(Collector, OnlyAFullLoadOverItsOwnPlateStartsThePour) {
  start_play();
  choose("Silver");
  // Not full: over its own target plate nothing happens.
  const glm::vec3 heap = plate_position("StartPlateSilver");
  const size_t part = take_part_load("Silver");
  ASSERT_GT(part, 0u);
  ASSERT_LT(part, 20u);
  // Without opening the plate by hand the vacuum would not be noticed over it, and the checks
  // below would hold for the wrong reason. Opened, it does report the hover, and it is the part
  // load alone that keeps the pour from starting.
  object("TargetPlateSilver").get<engine::BoxCollider>()->set_enabled(true);  // as after an earlier load
  object("TargetPlateSilver").get<engine::MeshCollider>()->set_enabled(true);
  glide_to({heap.x + 1.3f, 1.0f, 0.65f});
  glide_to(plate_position("TargetPlateSilver"));
  frames(60);
  EXPECT_EQ(manager->hoveredPlate, "Silver");
  EXPECT_EQ(manager->Coins.size(), part);
  EXPECT_EQ(manager->rounds, Rounds::Idle);
  // index counts the loads poured, so it is still 0.
  EXPECT_EQ(manager->index, 0);

  // Full over another type's plate (one already open to loads): only the
  // hovered type changes.
  fill("Silver");
  ASSERT_TRUE(manager->isFull);
  object("TargetPlateGold").get<engine::BoxCollider>()->set_enabled(true);
  object("TargetPlateGold").get<engine::MeshCollider>()->set_enabled(true);
  glide_to({heap.x + 1.3f, 1.0f, 0.65f});  // clear of the silver plate
  glide_to(plate_position("TargetPlateGold"));
  frames(30);
  EXPECT_EQ(manager->hoveredPlate, "Gold");
  EXPECT_TRUE(heard(engine::Cue::Wrong)) << "the wrong plate buzzes";
  EXPECT_EQ(manager->rounds, Rounds::Idle);
  EXPECT_TRUE(manager->isFull);
  // The two hovered fields differ: hoveredPlate names whatever plate the vacuum is over, while
  // hoveredPlate_GO is set only when a pour starts. Here the name is Gold and the object is still
  // null.
  EXPECT_FALSE(manager->hoveredPlate_GO);

  deliver("Silver");
  EXPECT_EQ(manager->hoveredPlate, "Silver");
  EXPECT_EQ(manager->rounds, Rounds::Generate);
  EXPECT_EQ(manager->hoveredPlate_GO.get(), &object("TargetPlateSilver"));
}

// The pour runs by the clock from the moment the plate takes the load. At 1 s the blocker opens,
// the coins fall and index goes up; at 3 s the vacuum is held and the zone's collider goes off; by
// 3.43 s the collider is back on, the vacuum moves and the rounds are Idle. Each change is probed
// 0.03 s before and after, just under two frames, so a change in the level's waits shows here at
// once.
TEST_F(Collector, APouredLoadFallsIntoTheCountingZoneComesToRestAndCountsOnce) {
  start_play();
  choose("Silver");
  fill("Silver");
  ASSERT_TRUE(manager->isFull);
  const double taken = deliver("Silver");
  EXPECT_FALSE(manager->isFull) << "the pour clears the load's fullness at once";

  run_until(taken + 0.97);
  EXPECT_TRUE(manager->blocker->active_self()) << "1 s before the coins are let go";
  EXPECT_EQ(manager->index, 0);
  run_until(taken + 1.03);
  EXPECT_EQ(manager->index, 1);
  EXPECT_TRUE(heard(engine::Cue::Drop));
  EXPECT_FALSE(manager->blocker->active_self());
  EXPECT_TRUE(manager->Coins.empty());
  run_until(taken + 2.97);
  EXPECT_TRUE(manager->movable());
  run_until(taken + 3.03);
  EXPECT_FALSE(manager->movable()) << "held still while the zone looks again";
  // The collider goes off and on again so that the zone takes a new look at coins already lying in
  // it.
  EXPECT_FALSE(counter("Silver").game_object().get<engine::BoxCollider>()->enabled());
  run_until(taken + 3.43);
  EXPECT_TRUE(counter("Silver").game_object().get<engine::BoxCollider>()->enabled());
  EXPECT_TRUE(manager->movable());
  EXPECT_TRUE(manager->blocker->active_self());
  EXPECT_EQ(manager->rounds, Rounds::Idle);
  EXPECT_EQ(manager->index, 1) << "one pour, one load";

  // Every poured coin lies still on the dish, counted, none below its floor.
  const float floor = 1.08f;
  const glm::vec3 plate = plate_position("TargetPlateSilver");
  int poured = 0;
  for (engine::GameObject* c : coins("Silver")) {
    const glm::vec3 at = c->transform().position();
    // The four coins left on the heap are skipped, being more than 1 away from the dish's centre.
    // Height is left out of the distance on purpose: a coin that sank through the plate is still
    // picked up here and then fails the floor check.
    if (glm::distance(glm::vec2(at.x, at.z), glm::vec2(plate.x, plate.z)) > 1.0f) continue;
    ++poured;
    EXPECT_EQ(c->get<engine::Rigidbody>(), nullptr) << "counted coins are left as plain objects";
    EXPECT_EQ(c->get<engine::BoxCollider>(), nullptr);
    EXPECT_GT(at.y, floor) << "not through the plate";
    EXPECT_LT(at.y, floor + 0.05f) << "resting on the dish";
  }
  EXPECT_EQ(poured, 20);
  EXPECT_EQ(counter("Silver").count, 20);
  EXPECT_EQ(share("Silver"), "100%");
  const glm::vec3 frozen = coins("Silver").back()->transform().position();
  frames(60);
  EXPECT_EQ(coins("Silver").back()->transform().position(), frozen);
}

TEST_F(Collector, AFullLoadLetGoOverItsPlatePoursWholeWithoutHolding) {
  start_play();
  choose("Silver");
  fill("Silver");
  ASSERT_TRUE(manager->isFull);
  const glm::vec3 plate = plate_position("TargetPlateSilver");
  // The glide stops as soon as the rounds turn to Generate, so the finger goes up at the earliest
  // moment of the pour, when a level that needed it held would lose the load.
  ASSERT_TRUE(hand.glide_until(plate, [this] { return manager->rounds == Rounds::Generate; }));
  const double taken = game.time();
  lift();  // the finger leaves the screen the moment the plate takes the load
  // The whole pour is over by 3.43 s, so 3.6 s sees its final state. The same wait is used after
  // other loads.
  run_until(taken + 3.6);
  EXPECT_EQ(counter("Silver").count, 20) << "every coin of the load reaches the plate";
  EXPECT_EQ(share("Silver"), "100%");
  for (engine::GameObject* c : coins("Silver")) {
    EXPECT_NE(c->transform().parent(), manager->center.get()) << "nothing left in the vacuum";
  }
}

TEST_F(Collector, AFinishedLoadReads100PercentEvenWhenCoinsSlipOffTheDish) {
  start_play();
  choose("Gold");
  fill("Gold");
  const double taken = deliver("Gold");
  // Two coins of the load bounce off the dish and never reach its zone.
  for (int i = 0; i < 2; ++i) {
    // The load is still in the vacuum here, as the coins are let go only 1 s after the plate takes
    // them; that is why entries 0 and 1 exist and can be pulled out.
    engine::GameObject& slipped = manager->Coins[static_cast<size_t>(i)]->game_object();
    slipped.transform().set_parent(nullptr, true);
    slipped.transform().set_position({3.5f, 1.2f, 2.2f});
  }
  run_until(taken + 3.6);
  // 20 less the two that slipped. By count alone the label would read 18 * 100 / 20 = 90%, so the
  // 100% below has to come from the load being finished.
  EXPECT_EQ(counter("Gold").count, 18);
  EXPECT_EQ(manager->index, 1) << "the load counts as poured";
  EXPECT_EQ(share("Gold"), "100%") << "and its button agrees";
}

TEST_F(Collector, ChoosingAnotherTypeDropsAPartLoadBackOntoTheTable) {
  start_play();
  choose("Silver");
  const size_t part = take_part_load("Silver");
  ASSERT_GT(part, 0u);
  ASSERT_LT(part, 20u);

  choose("Gold");
  EXPECT_TRUE(manager->Coins.empty()) << "the vacuum holds one type only";
  EXPECT_FALSE(manager->isFull);
  frames(90);
  EXPECT_EQ(collected("Silver"), 0) << "the silver coins are loose again";
  // The blocker closes the glass from below, so its height parts the two cases: a coin still shut
  // in lies above it, a coin that fell out lies below.
  const float floor = manager->blocker->transform().position().y;
  for (engine::GameObject* c : coins("Silver")) {
    EXPECT_NE(c->transform().parent(), manager->center.get());
    EXPECT_LT(c->transform().position().y, floor) << "out under the glass, not shut in it";
  }
  EXPECT_TRUE(manager->blocker->active_self()) << "closed again for the next load";

  // The gold load fills and pours as if nothing had happened, and the silver
  // coins can be taken again afterwards.
  fill("Gold");
  ASSERT_TRUE(manager->isFull);
  pour_on("Gold");
  // The silver coins that were dropped back earned nothing. Only a poured load raises index, so
  // gold makes it 1 and the silver load after it 2.
  EXPECT_EQ(manager->index, 1);
  EXPECT_EQ(counter("Gold").count, 20);
  choose("Silver");
  fill("Silver");
  EXPECT_TRUE(manager->isFull);
  pour_on("Silver");
  EXPECT_EQ(manager->index, 2);
}

// A load dropped back wherever the finger took the vacuum lands on the
// table: the glass never hangs past the table's edge, so no coin falls to the
// floor, where the vacuum cannot reach it (and upright, where the table's top
// runs on drawn only, it would lie hidden under it).
TEST_F(Collector, ALoadDroppedBackAtTheTablesEdgeStaysOnTheTable) {
  const auto* top = game.find("Table")->transform().find_child("Top");
  // The top's scale is its full size, so half of it reaches from the centre to an edge. Both
  // values are copies: the loop below reloads the scene, after which the top found here must not
  // be used.
  const glm::vec3 centre = top->position(), half = top->local_scale * 0.5f;
  struct Edge {
    const char* name;
    glm::vec3 past;  // a point off the table beyond that edge, where the finger goes
  };
  const Edge edges[] = {
      {"left", {centre.x - half.x - 0.5f, 1.0f, 1.2f}},
      {"right", {centre.x + half.x + 0.5f, 1.0f, 1.2f}},
      {"front", {-1.3f, 1.0f, centre.z - half.z - 0.5f}},
      {"back", {1.3f, 1.0f, centre.z + half.z + 0.5f}},
      {"corner", {centre.x + half.x + 0.5f, 1.0f, centre.z + half.z + 0.5f}},
  };
  for (const Edge& edge : edges) {
    SCOPED_TRACE(edge.name);
    // Every edge starts from a fresh scene, since the pass before has scattered its coins.
    load(scenes::kMoneyCollectorScene);
    start_play();
    choose("Silver");
    fill("Silver");
    ASSERT_TRUE(manager->isFull);
    glide_to(edge.past);
    const engine::Transform& vacuum = object("Vacuum").transform();
    const glm::vec3 at = vacuum.position();
    const float reach = vacuum.find_child("Mouth")->local_scale.x * 0.5f;  // the glass's widest ring
    // The vacuum's distance from the centre plus the radius of its widest ring must stay within
    // the half size. Checking the centre alone would let coins near the rim of the glass fall
    // beside the table.
    EXPECT_LE(std::abs(at.x - centre.x) + reach, half.x) << "the glass hangs past the table's end";
    EXPECT_LE(std::abs(at.z - centre.z) + reach, half.z) << "the glass hangs past the table's edge";
    choose("Gold");
    frames(120);
    for (engine::GameObject* c : coins("Silver")) {
      // A coin on the table lies above the middle of the top's thickness and one on the floor far
      // below it. All the silver coins are checked, those never taken as well.
      EXPECT_GT(c->transform().position().y, centre.y) << "a coin fell off the table";
    }
    lift();
  }
}

TEST_F(Collector, ACountingZoneIgnoresCoinsThatWereNotPoured) {
  engine::GameObject& stray = *coins("Gold").front();
  stray.transform().set_position(plate_position("TargetPlateGold") + glm::vec3(0, 0.1f, 0));
  frames(60);
  EXPECT_EQ(counter("Gold").count, 0);
  // Counting takes a coin's body away, so a body still there shows that the zone left this coin
  // alone. Lying in the zone is not enough; the coin must have come in a poured load.
  EXPECT_NE(stray.get<engine::Rigidbody>(), nullptr);
  EXPECT_EQ(share("Gold"), "0%");
}

TEST_F(Collector, TheShareLabelReadsCountTimesHundredOverTheLoad) {
  auto& button = *object("CollectorUI_OnClick:Gold").get<Coin_UISection>();
  struct Case {
    int total, count;
    const char* label;
  };
  for (const Case c : {Case{20, 0, "0%"}, Case{20, 1, "5%"}, Case{20, 20, "100%"}, Case{20, 23, "115%"},
                       Case{50, 1, "2%"}, Case{50, 49, "98%"}, Case{50, 50, "100%"}, Case{50, 60, "120%"}}) {
    button.CalculatePercentage(c.total, c.count);
    EXPECT_EQ(share("Gold"), c.label) << c.count << "/" << c.total;
    // Whole numbers, multiplied before dividing: 1 of 50 is 100 / 50 = 2, while 1 / 50 first would
    // give 0. Nothing holds the result at 100: 23 of 20 is 2300 / 20 = 115.
    EXPECT_EQ(button.score, c.count * 100 / c.total);
  }
  button.CalculatePercentage(0, 5);  // no load to be a share of: the label stays
  // 120% is what the last case, 60 of 50, left on the label.
  EXPECT_EQ(share("Gold"), "120%");
}

TEST_F(Collector, ChoosingTheTypeOfTheCoinsUnderTheVacuumDrawsThemInAtOnce) {
  start_play();
  choose("Silver");
  // The vacuum comes to rest touching gold coins while silver is chosen. They have entered it
  // already, so choosing gold later must look at what is under it and cannot wait for a new entry.
  glide_to(plate_position("StartPlateGold") - glm::vec3(0, 0, 0.75f));
  frames(3);
  ASSERT_TRUE(manager->Coins.empty()) << "gold coins pass a silver vacuum";
  choose("Gold");  // the finger has not moved
  EXPECT_FALSE(manager->Coins.empty()) << "the coins it rests on are taken without moving off and back";
  EXPECT_GT(collected("Gold"), 0);
}

TEST_F(Collector, CoinsTheVacuumCameToRestOnWhileAPartLoadFellOutAreDrawnInAfter) {
  start_play();
  choose("Silver");
  ASSERT_GT(take_part_load("Silver"), 0u);
  choose("Gold");  // the silver part load falls out...
  glide_to(plate_position("StartPlateGold") - glm::vec3(0, 0, 0.75f));  // ...as the finger reaches the gold heap
  frames(3);
  ASSERT_TRUE(manager->Coins.empty()) << "nothing is taken while the load falls out";
  // The wait is the drop-back time turned into frames. The cast cuts off a fraction, and the six
  // extra frames cover that and the drawing in that follows.
  frames(static_cast<int>(MoneyCollector_GameManager::kDropBackSeconds * 60) + 6);  // the finger holds still
  EXPECT_FALSE(manager->Coins.empty()) << "the gold coins under the vacuum are taken once it closes";
  EXPECT_GT(collected("Gold"), 0);
}

TEST_F(Collector, PickingACoinTypeIsHeard) {
  start_play();
  // Called for its effect alone: it uses up the cues heard so far, START among them, so the next
  // call returns only what the choice sounds.
  heard_since();
  choose("Diamond");
  EXPECT_EQ(heard_since(), (std::vector<engine::Cue>{engine::Cue::Pick}));
  choose("Diamond");  // pressed again: a soft tap, nothing changes
  EXPECT_EQ(heard_since(), (std::vector<engine::Cue>{engine::Cue::Tap}));
}

TEST_F(Collector, AChosenCoinButtonStaysLitAndTheOthersGoDark) {
  start_play();
  auto& silver = *object("CollectorUI_OnClick:Silver").get<Coin_UISection>();
  auto& gold = *object("CollectorUI_OnClick:Gold").get<Coin_UISection>();
  choose("Silver");
  EXPECT_TRUE(silver.isActive);
  EXPECT_EQ(object("CollectorUI_OnClick:Silver").get<engine::Image>()->sprite, silver.UI_enabled);
  EXPECT_EQ(manager->currentPlate_GO.get(), &object("StartPlateSilver"));
  EXPECT_EQ(manager->targetPlate_GO.get(), &object("TargetPlateSilver"));

  choose("Gold");  // the others are reset
  EXPECT_FALSE(silver.isActive);
  EXPECT_EQ(object("CollectorUI_OnClick:Silver").get<engine::Image>()->sprite, silver.UI_disabled);
  EXPECT_TRUE(gold.isActive);
  EXPECT_EQ(manager->division, Division::B);

  // Pressed again (a double tap): the button keeps showing the type the
  // vacuum takes, and nothing about the plates changes.
  object("StartPlateGold").get<engine::BoxCollider>()->set_enabled(false);
  choose("Gold");
  EXPECT_TRUE(gold.isActive);
  EXPECT_EQ(object("CollectorUI_OnClick:Gold").get<engine::Image>()->sprite, gold.UI_enabled);
  EXPECT_EQ(manager->division, Division::B);
  // Choosing a type turns its start plate's collider on. It was turned off by hand before the
  // second press, so finding it still off shows that the press did not run the choice again.
  EXPECT_FALSE(object("StartPlateGold").get<engine::BoxCollider>()->enabled());
}

TEST_F(Collector, ThreeLoadsEndTheLevelOnceAfterAQuietWait) {
  start_play();
  double last = 0.0;
  for (const char* type : {"Silver", "Gold", "Diamond"}) {
    choose(type);
    fill(type);
    ASSERT_TRUE(manager->isFull) << type;
    last = deliver(type);
    // Delivering is not enough, even for the third load: the flag goes up only when the pour has
    // been counted, 1 s later.
    EXPECT_FALSE(manager->nextLevel) << type;
    // Each pour has to run out before the next type is chosen. For the last load this stops 0.4 s
    // short of the level's end, due at 1 + 3 = 4 s.
    run_until(last + 3.6);
    EXPECT_EQ(share(type), "100%") << type;
  }
  EXPECT_EQ(manager->index, 3);
  EXPECT_TRUE(manager->nextLevel);
  EXPECT_TRUE(manager->level_finished());
  // The third load is counted 1 s after it was taken; 3 s of nothing follow.
  run_until(last + 3.95);
  EXPECT_FALSE(manager->conffetiFX->active_self());
  EXPECT_FALSE(manager->NextLevel->active_self());
  run_until(last + 4.1);
  EXPECT_TRUE(manager->conffetiFX->active_self());
  EXPECT_TRUE(manager->NextLevel->active_self());
  EXPECT_EQ(game.store().get_int("money"), 30);
  EXPECT_EQ(game.store().get_int("day"), 2);
  // The label counts up to the new amount, so it is read a second and a half after the store.
  frames(90);
  EXPECT_EQ(manager->moneyUI->text, "30");
  EXPECT_EQ(count_lines(engine::LogLevel::Info, "Saved money : 30 and At Day : 2"), 1);
}

TEST_F(Collector, RestartReloadsTheSameBuildIndex) {
  const int index = game.active_scene_index();
  const long long loads = game.scenes_loaded();
  start_play();
  choose("Silver");
  glide_to(plate_position("StartPlateSilver"));
  // The gliding finger is lifted first, so that the tap on the button is a press of its own.
  lift();
  tap(screen(object("Restart_Level")));
  frames(2);
  EXPECT_EQ(game.scenes_loaded(), loads + 1);
  EXPECT_EQ(game.active_scene_index(), index);
  // The restart replaced the scene and its manager, so the fixture's pointer is stale from here on
  // and the new manager is looked up.
  auto* fresh = game.find_first<MoneyCollector_GameManager>();
  ASSERT_NE(fresh, nullptr);
  EXPECT_TRUE(fresh->Coins.empty());
  EXPECT_EQ(fresh->division, Division::None);
}

TEST_F(Collector, ALoadSuckedWhileThePourIsOpenDoesNotLeaveTheVacuumFullOfNothing) {
  start_play();
  choose("Silver");
  fill("Silver");
  const double taken = deliver("Silver");
  run_until(taken + 1.5);  // the coins are out, the blocker open
  manager->isFull = true;  // as a quick sweep of twenty coins would leave it
  // 1.5 s and these 2 s come to 3.5 s after the plate took the load, just past the 3.43 s by which
  // the pour is over; its end is what has to clear the flag.
  frames(120);
  EXPECT_EQ(manager->rounds, Rounds::Idle);
  EXPECT_TRUE(manager->Coins.empty());
  EXPECT_FALSE(manager->isFull);
}

TEST_F(Collector, ReleaseVaccumOpensTheVacuumAndEmptiesTheLoadFourSecondsBeforeItCanFillAgain) {
  start_play();
  choose("Silver");
  fill("Silver");
  ASSERT_TRUE(manager->isFull);
  ASSERT_TRUE(manager->game_object().call("ReleaseVaccum"));
  EXPECT_FALSE(manager->blocker->active_self());
  EXPECT_TRUE(manager->Coins.empty());
  // The coins go at once but the flag stays up, which keeps the vacuum from taking more. 238
  // frames are 3.97 s, still full; three more make 241, or 4.02 s, and it is cleared.
  frames(60 * 4 - 2);
  EXPECT_TRUE(manager->isFull);
  frames(3);
  EXPECT_FALSE(manager->isFull);
}

TEST_F(Collector, HeapsSettleAndSleep) {
  frames(60 * 4);
  int awake = 0;
  for (const char* type : {"Silver", "Gold", "Diamond"}) {
    for (engine::GameObject* c : coins(type)) {
      awake += c->get<engine::Rigidbody>()->is_sleeping() ? 0 : 1;
      // The underside of each coin is measured, not its centre, so a coin that has sunk a little
      // into its plate fails too.
      EXPECT_GT(c->get<engine::BoxCollider>()->bounds().min.y, 1.075f) << type;
    }
  }
  EXPECT_EQ(awake, 0);
}

TEST_F(Collector, TheHintShowsTheButtonThenTheHeapThenThePlate) {
  auto* hint = game.find_first<CollectorHint>();
  ASSERT_NE(hint, nullptr);
  frames(2);
  EXPECT_FALSE(hint->showing_button()) << "not before START";
  start_play();
  frames(1);
  EXPECT_TRUE(hint->showing_button());
  EXPECT_TRUE(object("HintFingerUI").active_in_hierarchy());
  choose("Diamond");
  frames(1);
  EXPECT_FALSE(hint->showing_button());
  EXPECT_TRUE(hint->showing_path());
  EXPECT_TRUE(object("HintFinger").active_in_hierarchy());
  glide_to(plate_position("StartPlateDiamond") - glm::vec3(0, 0, 0.75f));
  EXPECT_GT(hint->flying(), 0) << "the coins drawn in are seen flying up";
  frames(2);
  // The path is shown again once the load is full, so this must hold before a hidden path can be
  // put down to the first coin.
  ASSERT_FALSE(manager->isFull);
  EXPECT_FALSE(hint->showing_path()) << "the first coin is in";
  frames(15);
  EXPECT_EQ(hint->flying(), 0) << "each flight is short";
  fill("Diamond");
  frames(1);
  EXPECT_TRUE(hint->showing_path()) << "now the way to the plate";
  int glowing = 0;
  // The name Glow may belong to several objects, so the whole list is walked, and each one that is
  // active adds 1. Exactly one may glow at a time.
  for (engine::GameObject* o : game.objects()) glowing += o->name == "Glow" && o->active_in_hierarchy();
  EXPECT_EQ(glowing, 1);
}

// Replaces the SetUp of the three-type fixture without calling it, so only the variant's scene is
// loaded; all the helpers work on it unchanged.
class TwoTypes : public Collector {
 protected:
  void SetUp() override { load(scenes::kMoneyCollector2TypesScene); }
};

TEST_F(TwoTypes, FiftyCoinLoadsAndTwoOfThemEndTheLevel) {
  EXPECT_TRUE(manager->_2Types);
  EXPECT_FALSE(manager->_3Types);
  EXPECT_EQ(game.find("StartPlateDiamond"), nullptr);
  start_play();
  for (const char* type : {"Silver", "Gold"}) {
    SCOPED_TRACE(type);
    choose(type);
    fill(type);
    ASSERT_TRUE(manager->isFull);
    ASSERT_EQ(manager->Coins.size(), 50u);
    // The pour empties manager->Coins, so the load is noted beforehand. These are Refs and not
    // bare pointers, so the test can ask afterwards whether each coin still exists.
    std::vector<engine::Ref<engine::GameObject>> load;
    for (const auto& body : manager->Coins) load.emplace_back(&body->game_object());
    pour_on(type);
    // How many of fifty coins stay on the dish is the heaps' and the physics'
    // business; the level's is that the whole load leaves the vacuum, each
    // coin is counted once or lies loose, and the share reads the whole load.
    int counted = 0, loose = 0;
    for (const auto& coin : load) {
      ASSERT_TRUE(coin);
      const auto* item = coin->get<CollectedItem>();
      if (!item) {
        ++counted;  // a counted coin is left a plain object on the dish
        continue;
      }
      // A coin that missed the dish keeps its CollectedItem, marked as dropped, and hangs on no
      // parent. The two kinds together must make up all 50.
      EXPECT_TRUE(item->isDropped);
      EXPECT_EQ(coin->transform().parent(), nullptr) << "out of the vacuum";
      ++loose;
    }
    EXPECT_EQ(counted + loose, 50);
    EXPECT_GT(counted, 0) << "the load pours onto its plate";
    EXPECT_GE(counter(type).count, counted);
    EXPECT_TRUE(manager->Coins.empty());
    EXPECT_EQ(share(type), "100%");
  }
  EXPECT_EQ(manager->index, 2);
  EXPECT_TRUE(manager->nextLevel);
  frames(60 * 3);
  EXPECT_TRUE(manager->NextLevel->active_self());
  EXPECT_EQ(game.store().get_int("money"), 30);
}

TEST_F(TwoTypes, RestartReloadsTheVariantAndNextGoesToTheLevelAfterTheCollector) {
  const long long loads = game.scenes_loaded();
  tap(screen(object("Restart_Level")));
  frames(2);
  EXPECT_EQ(game.scenes_loaded(), loads + 1) << "restart reloads this scene";
  EXPECT_EQ(game.active_scene_name(), scenes::kMoneyCollector2TypesScene);
  ASSERT_NE(game.find_first<MoneyCollector_GameManager>(), nullptr);

  // Amounts no fresh game starts with, so a reset of the store on the way to the next level would
  // show.
  game.store().set_int("money", 60);
  game.store().set_int("day", 3);
  StaticDataManager::Load_RandomLevel(game);
  frames(1);
  EXPECT_EQ(game.active_scene_name(), scenes::kMoneyCounterScene) << "the level after the coin collector";
  EXPECT_EQ(game.store().get_int("money"), 60) << "the boot scene never comes back to wipe the store";
}

TEST(CollectorVariant, AManagerWithNeitherFlagWarnsOnceAndPlaysThreeTypes) {
  // Declared before the engine, the capture is there for every line the engine logs, from its
  // setup to its end.
  testing_support::LogCapture log;
  engine::Engine game;
  bankday::setup_game(game);
  game.load_scene_now(scenes::kMoneyCollector2TypesScene);
  auto* manager = game.find_first<MoneyCollector_GameManager>();
  // Cleared after loading but before the first frame, so the manager finds neither flag when it
  // starts to run. The second step shows that the warning is not repeated.
  manager->_2Types = false;
  game.step(1.0f / 60.0f);
  game.step(1.0f / 60.0f);
  EXPECT_TRUE(manager->_3Types);
  EXPECT_EQ(manager->capacity(), 20);
  EXPECT_EQ(log.warnings().size(), 1u);
}

// The whole line must match, so this counts only a level ended from a new store: money 0 + 30 =
// 30, day 1 + 1 = 2.
int count_saved(const testing_support::LogCapture& log) {
  const auto lines = log.infos();
  return static_cast<int>(std::count(lines.begin(), lines.end(), "Saved money : 30 and At Day : 2"));
}

TEST(CollectorAutoplay, TheBotPlaysBothVariantsToTheirPanels) {
  for (std::string_view scene : {scenes::kMoneyCollectorScene, scenes::kMoneyCollector2TypesScene}) {
    // Log and engine are new for each scene, so the second variant also starts on day 1 without
    // money and must save the very same line.
    testing_support::LogCapture log;
    engine::Engine game;
    bankday::setup_game(game);
    game.load_scene_now(scene);
    // 60 * 300 frames allow the bot five minutes of game time for a scene.
    EXPECT_EQ(testing_support::run_bot(game, bankday::play_money_collector, 60 * 300), "") << scene;
    EXPECT_EQ(count_saved(log), 1) << scene;
  }
}

// Upright the narrow screen sees far past the table's ends: the table's top
// runs on there, so every point of the screen looks onto it; sideways the
// table stands whole in the room and no more of it is drawn.
TEST_F(Collector, UprightTheTableFillsTheScreenAndSidewaysItStandsAsBuilt) {
  // 844 by 390 is wider than high, so the points handed over are the rim of the sideways screen.
  testing_support::expect_table_fills_upright(game, testing_support::screen_rim({844, 390}));
}

}  // namespace
