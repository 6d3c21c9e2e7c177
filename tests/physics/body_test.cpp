// Rigid bodies: resting on static colliders without falling through (also
// fast and thin), kinematic bodies, force modes, frame-rate independence,
// sleeping and waking, bodies carried by a moving parent, repeatable runs.
#include <functional>

#include "physics_fixture.h"
#include "platform/render/mesh_renderer.h"

namespace physics_test {
namespace {

using engine::ForceMode;
constexpr float kFrame = World::kFrame;

// A table whose top is at y = 1.
GameObject& table(World& w, float thickness = 0.2f) {
  // The centre sits half a thickness below 1, so the top stays at 1 for any thickness: 0.2 gives a
  // centre at 0.9. Other tests look this object up by the name "table".
  return w.box("table", {0, 1.0f - thickness * 0.5f, 0}, {4, thickness, 4});
}

TEST(Body, DroppedBodiesComeToRestOnTheTable) {
  struct Case {
    const char* name;
    bool sphere;
    glm::vec3 size;  // box size, or x = radius
    float height;
    glm::vec3 velocity;
    float table_thickness;
  };
  const Case cases[] = {
      {"box", false, {0.5f, 0.5f, 0.5f}, 3.0f, {0, 0, 0}, 0.2f},
      {"sphere", true, {0.25f, 0, 0}, 3.0f, {0, 0, 0}, 0.2f},
      {"thin coin", false, {0.3f, 0.02f, 0.3f}, 2.0f, {0, 0, 0}, 0.2f},
      {"coin from high up, fast", false, {0.3f, 0.02f, 0.3f}, 40.0f, {0, -60, 0}, 0.2f},
      {"coin onto a thin plate, fast", false, {0.3f, 0.02f, 0.3f}, 20.0f, {0, -80, 0}, 0.02f},
      {"sphere thrown sideways", true, {0.1f, 0, 0}, 1.5f, {3, -10, 1}, 0.05f},
      {"box onto a flat plane mesh, fast", false, {0.5f, 0.5f, 0.5f}, 10.0f, {0, -40, 0}, 0.0f},
  };
  for (const Case& c : cases) {
    World w;
    if (c.table_thickness > 0.0f) {
      table(w, c.table_thickness);
    } else {  // a Plane mesh collider has no thickness at all
      GameObject& floor = w.engine.create("floor");
      floor.transform().local_position = {0, 1, 0};
      // The collider has no size of its own here and takes its shape from the renderer's mesh.
      floor.add<engine::MeshRenderer>().mesh = engine::Mesh::Plane;
      floor.add<engine::MeshCollider>();
    }
    GameObject& o = c.sphere ? w.ball("item", {0, c.height, 0}, c.size.x) : w.box("item", {0, c.height, 0}, c.size);
    Rigidbody& b = w.body(o);
    b.velocity = c.velocity;
    // Distance from the centre to the underside of a body lying flat: 0.01 for the coin that is
    // 0.02 thick.
    const float half = c.sphere ? c.size.x : c.size.y * 0.5f;
    float lowest = c.height;
    // Four seconds at 60 frames a second. The fastest coin covers 80 / 60 = 1.33 units in a frame,
    // far more than the 0.02 plate it has to stop on.
    for (int frame = 0; frame < 240; ++frame) {
      w.engine.step(kFrame);
      // Sampled after every step, so a body that dips into the top and is pushed back out still
      // fails.
      lowest = std::min(lowest, o.transform().position().y - half);
    }
    EXPECT_GT(lowest, 1.0f - 0.01f) << c.name;  // never sank into the top
    EXPECT_NEAR(o.transform().position().y - half, 1.0f, 0.005f) << c.name;
    EXPECT_LT(glm::length(b.velocity), 0.01f) << c.name;
    EXPECT_TRUE(b.is_sleeping()) << c.name;
  }
}

TEST(Body, KinematicBodiesMoveOnlyByCodeAndPushDynamicOnes) {
  World w;
  table(w);
  GameObject& pusher = w.box("pusher", {-2, 1.5f, 0}, glm::vec3(0.5f));
  Rigidbody& kinematic = w.body(pusher);
  kinematic.is_kinematic = true;
  kinematic.velocity = {0, -5, 0};  // ignored: only code moves it
  GameObject& crate = w.box("crate", {0, 1.25f, 0}, glm::vec3(0.5f));
  w.body(crate);
  w.run(1.0f);
  // Exact equality, as a kinematic body must not be integrated at all; its velocity would
  // otherwise have taken it 5 units down in this second.
  EXPECT_EQ(pusher.transform().position(), glm::vec3(-2, 1.5f, 0));

  // Slide the pusher through where the crate stands: the crate is shoved
  // ahead of it and never overlaps it by more than a hair.
  for (int frame = 0; frame < 60; ++frame) {
    // Sixty steps of 0.05 move the pusher from x = -2 to x = 1. Its underside is at 1.25 and the
    // crate's top at 1.5, so the two meet side on.
    pusher.transform().local_position.x += 0.05f;
    w.engine.step(kFrame);
    // Centre distance less the two half widths of 0.25; a negative gap is overlap.
    const float gap = crate.transform().position().x - pusher.transform().position().x - 0.5f;
    EXPECT_GT(gap, -0.03f) << frame;
  }
  EXPECT_GT(crate.transform().position().x, 1.0f);
  EXPECT_NEAR(pusher.transform().position().y, 1.5f, 1e-6f);
}

TEST(Body, ForceModes) {
  struct Case {
    // Force and Impulse are divided by the mass, 4 / 2 = 2, while Acceleration and VelocityChange
    // ignore it and give 4.
    ForceMode mode;
    bool every_frame;  // pushed every frame for one second, else once
    glm::vec3 expected_velocity;
  };
  // Mass 2, force (4, 0, 0), no gravity.
  const Case cases[] = {
      {ForceMode::Force, true, {2, 0, 0}},
      {ForceMode::Acceleration, true, {4, 0, 0}},
      {ForceMode::Impulse, false, {2, 0, 0}},
      {ForceMode::VelocityChange, false, {4, 0, 0}},
  };
  for (const Case& c : cases) {
    World w;
    GameObject& o = w.ball("ball", {0, 0, 0}, 0.5f);
    Rigidbody& b = w.body(o, /*gravity=*/false);
    b.mass = 2.0f;
    for (int frame = 0; frame < 60; ++frame) {
      // The continuous modes act over one step's time, so they are pushed again each frame: 60
      // pushes of 2 / 60 add up to 2. The other two change the velocity in full at once.
      if (c.every_frame || frame == 0) b.add_force({4, 0, 0}, c.mode);
      w.engine.step(kFrame);
    }
    EXPECT_NEAR(glm::distance(b.velocity, c.expected_velocity), 0.0f, 1e-4f) << static_cast<int>(c.mode);
  }
}

TEST(Body, FreeFallHardlyDependsOnTheFrameRate) {
  // After one second: y = -g/2, v = -g, to within a sub-step's error.
  for (float dt : {1.0f / 30.0f, 1.0f / 60.0f, 1.0f / 144.0f, 1.0f / 50.0f}) {
    World w;
    GameObject& o = w.ball("ball", {0, 0, 0}, 0.5f);
    Rigidbody& b = w.body(o);
    w.run(1.0f, dt);
    // Tighter than whole-frame steps would allow: plain Euler integration at 1/30 s misses by 9.81
    // / 60 = 0.16, so a long frame has to be split up.
    EXPECT_NEAR(o.transform().position().y, -9.81f / 2.0f, 0.05f) << dt;
    EXPECT_NEAR(b.velocity.y, -9.81f, 1e-3f) << dt;
  }
}

TEST(Body, DragSlowsABody) {
  World w;
  GameObject& o = w.ball("ball", {0, 0, 0}, 0.5f);
  Rigidbody& b = w.body(o, /*gravity=*/false);
  b.drag = 1.0f;
  b.velocity = {10, 0, 0};
  w.run(1.0f);
  // Drag of 1 decays the speed exponentially, to about 3.68 after one second. The tolerance also
  // admits a per-step factor of 1 - drag * dt, which gives about 3.65 at 60 steps.
  EXPECT_NEAR(b.velocity.x, 10.0f * std::exp(-1.0f), 0.05f);
}

TEST(Body, SleepingBodiesWakeWhenDisturbed) {
  struct Case {
    const char* name;
    std::function<void(World&, Rigidbody&)> disturb;
    // The limits follow from free fall, which covers about 1.23 in half a second. A crate lifted
    // to 3 is then near 1.77, under 2, and one that lost its table is near 0.02, under 0.5.
    std::function<bool(const GameObject&)> moved;  // half a second later
  };
  const Case cases[] = {
      {"pushed", [](World&, Rigidbody& b) { b.add_force({0, 0, 3}, ForceMode::VelocityChange); },
       [](const GameObject& o) { return o.transform().position().z > 0.5f; }},
      {"given a velocity", [](World&, Rigidbody& b) { b.velocity = {0, 5, 0}; },
       [](const GameObject& o) { return o.transform().position().y > 2.0f; }},
      {"lifted by code", [](World&, Rigidbody& b) { b.transform().local_position.y = 3.0f; },
       [](const GameObject& o) { return o.transform().position().y < 2.0f; }},  // falling back
      {"table switched off", [](World& w, Rigidbody&) { w.engine.find("table")->get<BoxCollider>()->set_enabled(false); },
       [](const GameObject& o) { return o.transform().position().y < 0.5f; }},
      {"table moved away", [](World& w, Rigidbody&) { w.engine.find("table")->transform().local_position.x = 10.0f; },
       [](const GameObject& o) { return o.transform().position().y < 0.5f; }},
      {"hit by a falling box", [](World& w, Rigidbody&) { w.body(w.box("falling", {0, 1.8f, 0}, glm::vec3(0.5f))); },
       [](const GameObject& o) { return std::abs(o.transform().position().y - 1.25f) < 0.01f; }},  // and holds it
  };
  for (const Case& c : cases) {
    World w;
    table(w);
    // Placed exactly at rest, half its size above the table's top, so it can fall asleep within
    // the second that follows.
    GameObject& o = w.box("crate", {0, 1.25f, 0}, glm::vec3(0.5f));
    Rigidbody& b = w.body(o);
    w.run(1.0f);
    // An awake body would make the check for waking meaningless, so the test stops here.
    ASSERT_TRUE(b.is_sleeping()) << c.name;
    c.disturb(w, b);
    bool woke = false;
    for (int frame = 0; frame < 30; ++frame) {
      w.engine.step(kFrame);
      // Remembers any awake frame, because a body may be asleep again by the end, as the crate hit
      // from above can be.
      woke = woke || !b.is_sleeping();
    }
    EXPECT_TRUE(woke) << c.name;
    EXPECT_TRUE(c.moved(o)) << c.name << " y=" << o.transform().position().y;
  }
}

TEST(Body, DynamicBodiesPushEachOtherApart) {
  World w;
  GameObject& a = w.ball("a", {0, 0, 0}, 0.5f);
  // The ball's centre starts inside this box, 0.2 from its face at x = -0.2, so the overlap is 0.2
  // + 0.5 = 0.7. Without gravity, only the contact can part them.
  GameObject& b = w.box("b", {0.3f, 0.1f, 0}, glm::vec3(1.0f));
  w.body(a, false);
  w.body(b, false);
  w.run(1.0f);
  // There is no result beyond a distance of 1, so the assertion below also fails if the bodies
  // were flung far apart.
  auto sep = engine::separation(a.get<SphereCollider>()->world_shape(), b.get<BoxCollider>()->world_shape(), 1.0f);
  ASSERT_TRUE(sep);
  EXPECT_GT(sep->distance, -0.01f);
}

TEST(Body, ABodyInsideAMovingParentIsCarriedAlong) {
  // Like coins in a vacuum: a static cup (floor and blocker) moved by code
  // carries the body that rests inside it.
  World w;
  GameObject& cup = w.engine.create("cup");
  cup.transform().local_position = {0, 2, 0};
  GameObject& floor = w.engine.create("floor", &cup);
  floor.add<BoxCollider>(glm::vec3(1, 0.1f, 1));
  GameObject& coin = w.engine.create("coin", &cup);
  coin.transform().local_position = {0, 0.3f, 0};
  coin.add<BoxCollider>(glm::vec3(0.3f, 0.04f, 0.3f));
  w.body(coin);
  // Lets the coin drop onto the floor first, so that the slide starts from rest.
  w.run(1.0f);
  EXPECT_NEAR(coin.transform().position().y, 2.0f + 0.05f + 0.02f, 0.005f);
  for (int frame = 0; frame < 60; ++frame) {
    // The cup travels 3 units in all while its floor reaches only 0.5 from the centre, so a coin
    // left behind would fall off.
    cup.transform().local_position.x += 0.05f;
    w.engine.step(kFrame);
  }
  EXPECT_NEAR(coin.transform().position().x, 3.0f, 0.01f);
  EXPECT_NEAR(coin.transform().position().y, 2.07f, 0.005f);
}

TEST(Body, RunsRepeatExactly) {
  auto simulate = [] {
    // A new world per run restarts the random source and all physics state, so nothing carries
    // over between the two runs.
    World w;
    table(w);
    for (int i = 0; i < 12; ++i) {
      // Drawn in separate statements to fix the order of the draws; C++ leaves the evaluation
      // order of function arguments open.
      const float x = w.engine.random().range(-0.5f, 0.5f);
      const float z = w.engine.random().range(-0.5f, 0.5f);
      // Layers 0.3 apart leave 0.05 between boxes of 0.25, so none overlap at the start.
      w.body(w.box("crate", {x, 1.5f + 0.3f * static_cast<float>(i), z}, glm::vec3(0.25f)));
    }
    w.run(2.0f);
    std::vector<glm::vec3> out;
    for (Rigidbody* b : w.physics().bodies()) out.push_back(b->transform().position());
    return out;
  };
  // Compares floats without tolerance and in list order, so a changed order of bodies or of
  // contact handling can fail this too.
  EXPECT_EQ(simulate(), simulate());
}

}  // namespace
}  // namespace physics_test
