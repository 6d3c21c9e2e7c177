// Trigger events: one enter and one exit per overlap, on every component of
// both objects, also when a collider goes away or is moved mid-overlap.
#include <functional>

#include "physics_fixture.h"

namespace physics_test {
namespace {

using Log = std::vector<std::string>;
constexpr float kFrame = World::kFrame;

// A trigger zone at the origin and a small ball to its left, both recorded.
struct ZoneWorld : World {
  ZoneWorld() {
    zone = &box("zone", {0, 0, 0}, glm::vec3(2.0f), /*trigger=*/true);
    record(*zone);
    coin = &ball("coin", {-3, 0, 0}, 0.25f);
    record(*coin);
    coin_body = &body(*coin, /*gravity=*/false);
  }
  void move_coin_into_zone() {
    coin->transform().local_position = {0, 0, 0};
    engine.step(kFrame);
  }

  GameObject* zone = nullptr;
  GameObject* coin = nullptr;
  Rigidbody* coin_body = nullptr;
};

class TriggerTest : public ::testing::Test, public ZoneWorld {};

TEST_F(TriggerTest, BodyPassingThroughEntersAndExitsOnceOnBothObjects) {
  GameObject& flat = box("flat", {0, -5, 0}, glm::vec3(0.1f));  // far away, never touches
  (void)flat;
  coin_body->velocity = {3, 0, 0};  // crosses the zone in about two seconds
  engine.step(kFrame);
  EXPECT_TRUE(take().empty());
  run(0.6f);  // centre at -1.2: the ball's edge is inside the zone
  EXPECT_EQ(take(), (Log{"zone+coin", "coin+zone"}));
  run(0.6f);  // still inside: nothing more
  EXPECT_TRUE(take().empty());
  run(1.0f);  // out on the right side
  EXPECT_EQ(take(), (Log{"zone-coin", "coin-zone"}));
  run(1.0f);
  EXPECT_TRUE(take().empty());
  EXPECT_EQ(physics().overlap_count(), 0u);
}

TEST_F(TriggerTest, EveryComponentOfBothObjectsHears) {
  record(*zone);  // a second recorder on the zone
  move_coin_into_zone();
  EXPECT_EQ(take(), (Log{"zone+coin", "zone+coin", "coin+zone"}));
}

TEST(Trigger, OverlapEndingMidWayRaisesOneExit) {
  struct Case {
    const char* name;
    std::function<void(ZoneWorld&)> end;
    bool exit_at_once;  // else on the next step
  };
  const Case cases[] = {
      {"coin collider disabled", [](ZoneWorld& t) { t.coin->get<SphereCollider>()->set_enabled(false); }, true},
      {"zone collider disabled", [](ZoneWorld& t) { t.zone->get<BoxCollider>()->set_enabled(false); }, true},
      {"coin deactivated", [](ZoneWorld& t) { t.coin->set_active(false); }, true},
      {"coin collider destroyed", [](ZoneWorld& t) { t.engine.destroy(*t.coin->get<SphereCollider>()); }, false},
      {"coin destroyed", [](ZoneWorld& t) { t.engine.destroy(*t.coin); }, false},
      {"coin teleported away", [](ZoneWorld& t) { t.coin->transform().set_position({10, 0, 0}); }, false},
      {"zone turned into a solid", [](ZoneWorld& t) { t.zone->get<BoxCollider>()->is_trigger = false; }, false},
  };
  for (const Case& c : cases) {
    ZoneWorld t;
    t.move_coin_into_zone();
    ASSERT_EQ(t.take(), (Log{"zone+coin", "coin+zone"})) << c.name;
    c.end(t);
    if (c.exit_at_once) {
      EXPECT_EQ(t.take(), (Log{"zone-coin", "coin-zone"})) << c.name;
    }
    t.engine.step(kFrame);  // a destroy lands at the end of this frame
    if (!c.exit_at_once) {
      EXPECT_EQ(t.take(), (Log{"zone-coin", "coin-zone"})) << c.name;
    }
    t.run(0.5f);
    EXPECT_TRUE(t.take().empty()) << c.name;
    EXPECT_EQ(t.physics().overlap_count(), 0u) << c.name;
  }
}

TEST_F(TriggerTest, ReenablingStartsANewOverlap) {
  move_coin_into_zone();
  take();
  coin->set_active(false);
  coin->set_active(true);
  engine.step(kFrame);
  EXPECT_EQ(take(), (Log{"zone-coin", "coin-zone", "zone+coin", "coin+zone"}));
}

TEST_F(TriggerTest, PairsWithoutBodiesAndWithoutTriggers) {
  // Two static colliders overlap a static trigger: both count, in the order the
  // colliders registered. Two solids overlapping each other raise nothing.
  GameObject& plate = box("plate", {0.5f, 0, 0}, glm::vec3(1.0f));
  record(plate);
  GameObject& table = box("table", {0, 0.5f, 0}, glm::vec3(1.0f));
  record(table);
  engine.step(kFrame);
  EXPECT_EQ(take(), (Log{"zone+plate", "plate+zone", "zone+table", "table+zone"}));
  // A trigger on the same object as a solid ignores it.
  zone->add<BoxCollider>(glm::vec3(1.0f));
  engine.step(kFrame);
  EXPECT_TRUE(take().empty());
  EXPECT_EQ(physics().overlap_count(), 2u);
}

// A zone that swallows what enters it, as a drop zone does.
class Swallow : public engine::Component {
 public:
  void on_trigger_enter(Collider& other) override { engine().destroy(other.game_object()); }
};
// A zone that switches off what enters it at once.
class SwitchOff : public engine::Component {
 public:
  void on_trigger_enter(Collider& other) override { other.game_object().set_active(false); }
};

TEST_F(TriggerTest, CallbackDestroyingWhatEnters) {
  zone->add<Swallow>();
  GameObject& second = ball("second", {0.5f, 0, 0}, 0.25f);
  record(second);
  move_coin_into_zone();
  // Both entered this frame and were destroyed at its end; the zone heard
  // each one leave.
  EXPECT_EQ(take(), (Log{"zone+coin", "coin+zone", "zone+second", "second+zone", "zone-coin", "coin-zone",
                         "zone-second", "second-zone"}));
  engine.step(kFrame);
  EXPECT_TRUE(take().empty());
  EXPECT_EQ(engine.find("coin"), nullptr);
  EXPECT_EQ(physics().overlap_count(), 0u);
}

TEST_F(TriggerTest, CallbackDeactivatingWhatEnters) {
  // The exit follows each enter straight away.
  zone->add<SwitchOff>();
  GameObject& other = ball("other", {0.5f, 0, 0}, 0.25f);
  record(other);
  move_coin_into_zone();
  EXPECT_EQ(take(), (Log{"zone+coin", "coin+zone", "zone-coin", "coin-zone", "zone+other", "other+zone",
                         "zone-other", "other-zone"}));
  EXPECT_EQ(physics().overlap_count(), 0u);
}

TEST_F(TriggerTest, SceneUnloadRaisesNoExits) {
  move_coin_into_zone();
  take();
  engine.set_build_list({{"empty", [](engine::Engine&) {}}});
  engine.load_scene_now(0);
  EXPECT_TRUE(take().empty());
  EXPECT_EQ(physics().overlap_count(), 0u);
  EXPECT_TRUE(physics().colliders().empty());
}

}  // namespace
}  // namespace physics_test
