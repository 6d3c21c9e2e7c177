// Two engines in one process: rays, the main camera, triggers and pointer
// events each see only their own engine's objects, and the older engine keeps
// working once the newer one is destroyed.
#include <memory>

#include "physics_fixture.h"
#include "platform/render/camera.h"

namespace physics_test {
namespace {

using Log = std::vector<std::string>;

// A camera looking at a box on the z = 0 plane, a trigger zone beside it and a
// ball above the zone.
void furnish(World& w, const std::string& prefix) {
  GameObject& cam = w.engine.create(prefix + " camera");
  cam.tag = "MainCamera";
  cam.transform().local_position = {0, 0, -10};
  cam.add<engine::Camera>();
  GameObject& target = w.box(prefix + " box", {0, 0, 0}, glm::vec3(1.0f));
  w.record(target);
  GameObject& ball = w.ball(prefix + " ball", {5, 2, 0}, 0.25f);
  w.record(ball);
  w.box(prefix + " zone", {5, 0, 0}, glm::vec3(2.0f, 0.5f, 2.0f), true);
}

TEST(TwoEngines, EachSeesOnlyItsOwnWorld) {
  World older;
  auto newer = std::make_unique<World>();
  furnish(older, "old");
  furnish(*newer, "new");
  const engine::Ray along_z{glm::vec3(0, 0, -5), glm::vec3(0, 0, 1)};

  for (World* w : {&older, newer.get()}) {
    const std::string own = w == &older ? "old" : "new";
    engine::Camera* camera = engine::Camera::main(w->engine);
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->game_object().name, own + " camera");
    EXPECT_EQ(&camera->engine(), &w->engine);
    const auto all = engine::Physics::raycast_all(w->engine, along_z);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].game_object->name, own + " box");
    // A tap on the box, through that engine's own camera and pointer, and the
    // ball moved into the zone.
    w->engine.pointer().push_down(glm::vec2(camera->world_to_screen({0, 0, 0})));
    w->engine.find(own + " ball")->transform().local_position = {5, 0, 0};
    w->run(0.5f);
    EXPECT_EQ(w->take(), (Log{own + " ball+" + own + " zone", own + " box enter", own + " box down"}));
  }

  newer.reset();
  EXPECT_EQ(engine::Camera::main(older.engine)->game_object().name, "old camera");
  ASSERT_TRUE(engine::Physics::raycast(older.engine, along_z));
  EXPECT_EQ(engine::Physics::raycast(older.engine, along_z)->game_object->name, "old box");
  older.engine.pointer().push_up({0, 0});
  older.run(0.1f);
  older.engine.pointer().push_down(glm::vec2(engine::Camera::main(older.engine)->world_to_screen({0, 0, 0})));
  older.engine.find("old ball")->transform().local_position = {5, 3, 0};
  older.run(0.5f);
  EXPECT_EQ(older.take(), (Log{"old ball-old zone", "old box enter", "old box down"}));
}

}  // namespace
}  // namespace physics_test
