// Physics costs: a ray against 1,000 colliders, a frame of 200 bodies moving
// through trigger zones, and frames of 200 coins falling onto a plate,
// settling, and lying still in a coin-level frame (rays, a moving trigger, a
// sliding finger).
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/core/engine.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"

namespace {

using namespace engine;

constexpr float kFrame = 1.0f / 60.0f;

GameObject& solid(Engine& e, const char* name, glm::vec3 at, glm::vec3 size) {
  GameObject& o = e.create(name);
  o.transform().local_position = at;
  o.add<BoxCollider>(size);
  return o;
}

void BM_Raycast1000Colliders(benchmark::State& state) {
  Engine e;
  for (int i = 0; i < 1000; ++i) {
    GameObject& o = e.create("c");
    o.transform().local_position = {e.random().range(-20.0f, 20.0f), e.random().range(-20.0f, 20.0f),
                                    e.random().range(5.0f, 60.0f)};
    o.transform().local_rotation = euler_degrees({0, e.random().range(0.0f, 90.0f), 0});
    if (i % 2) {
      o.add<BoxCollider>(glm::vec3(e.random().range(0.2f, 1.5f)));
    } else {
      o.add<SphereCollider>(e.random().range(0.1f, 0.8f));
    }
  }
  int hits = 0;
  for (auto _ : state) {
    const float x = e.random().range(-10.0f, 10.0f);
    auto hit = Physics::raycast(e, {glm::vec3(x, 0, 0), glm::normalize(glm::vec3(0.01f, 0.02f, 1))});
    hits += hit ? 1 : 0;
    benchmark::DoNotOptimize(hit);
  }
  state.counters["hit_share"] = benchmark::Counter(hits, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_Raycast1000Colliders);

// 200 balls crossing a row of ten trigger zones back and forth.
void BM_TriggerPass200MovingBodies(benchmark::State& state) {
  Engine e;
  for (int i = 0; i < 10; ++i) {
    solid(e, "zone", {static_cast<float>(i) * 4.0f - 18.0f, 0, 0}, {2, 4, 4}).get<BoxCollider>()->is_trigger = true;
  }
  for (int i = 0; i < 200; ++i) {
    GameObject& o = e.create("ball");
    o.transform().local_position = {e.random().range(-20.0f, 20.0f), e.random().range(-1.5f, 1.5f),
                                    e.random().range(-1.5f, 1.5f)};
    o.add<SphereCollider>(0.05f);
    auto& body = o.add<Rigidbody>();
    body.use_gravity = false;
    body.velocity = {e.random().range(-6.0f, 6.0f), 0, 0};
  }
  int frame = 0;
  for (auto _ : state) {
    if (++frame % 240 == 0) {  // turn around before they leave the row
      for (Rigidbody* b : e.service<Physics>().bodies()) b->velocity = -b->velocity;
    }
    e.step(kFrame);
  }
  state.counters["overlaps"] = static_cast<double>(e.service<Physics>().overlap_count());
}
BENCHMARK(BM_TriggerPass200MovingBodies);

// 200 coins in layers above a 2 x 2 plate on a table, as the coin level has
// them: a box collider and a mesh collider on each.
struct CoinLevel {
  std::unique_ptr<Engine> engine = std::make_unique<Engine>();
  GameObject* nozzle = nullptr;
  Camera* camera = nullptr;

  explicit CoinLevel(bool mesh_colliders) {
    Engine& e = *engine;
    GameObject& cam = e.create("Main Camera");
    cam.tag = "MainCamera";
    cam.transform().local_position = {0, 6, -4};
    cam.transform().local_rotation = euler_degrees({55, 0, 0});
    camera = &cam.add<Camera>();
    solid(e, "table", {0, 0.45f, 0}, {8, 0.1f, 6}).layer = Layers::User1;
    solid(e, "plate", {0, 0.55f, 0}, {2, 0.1f, 2});
    nozzle = &solid(e, "nozzle", {3, 0.8f, 2}, glm::vec3(0.5f));
    nozzle->get<BoxCollider>()->is_trigger = true;
    nozzle->add<Rigidbody>().is_kinematic = true;
    for (int i = 0; i < 200; ++i) {
      const int layer = i / 16, cell = i % 16;
      GameObject& coin = e.create("coin");
      coin.transform().local_position = {-0.45f + 0.3f * static_cast<float>(cell % 4) + e.random().range(-0.04f, 0.04f),
                                         0.7f + 0.08f * static_cast<float>(layer),
                                         -0.45f + 0.3f * static_cast<float>(cell / 4) + e.random().range(-0.04f, 0.04f)};
      coin.transform().local_scale = {0.25f, 0.02f, 0.25f};
      coin.add<MeshRenderer>().mesh = Mesh::Cylinder;
      coin.add<BoxCollider>(glm::vec3(1, 2, 1));
      if (mesh_colliders) coin.add<MeshCollider>();
      coin.add<Rigidbody>();
    }
  }
  // What the coin level does besides physics: the finger slides, a ray finds
  // the table under it, the nozzle follows.
  void frame(int n) {
    Engine& e = *engine;
    const glm::vec2 finger(860.0f + 200.0f * std::sin(static_cast<float>(n) * 0.05f), 540.0f);
    e.pointer().push_move(finger);
    e.step(kFrame);
    if (auto hit = Physics::raycast(e, camera->screen_point_to_ray(finger), Physics::kInfinity,
                                    LayerMask::of({Layers::User1}))) {
      nozzle->transform().local_position = {hit->point.x, 0.8f, hit->point.z + 2.0f};
    }
  }
};

void BM_CoinPileSettling(benchmark::State& state) {
  std::unique_ptr<CoinLevel> level;
  int frame = 0;
  for (auto _ : state) {
    if (frame % 240 == 0) {  // four seconds from the drop, then a fresh pile
      state.PauseTiming();
      level = std::make_unique<CoinLevel>(state.range(0) != 0);
      state.ResumeTiming();
    }
    level->engine->step(kFrame);
    ++frame;
  }
}
BENCHMARK(BM_CoinPileSettling)->Arg(0)->Arg(1)->ArgName("mesh_colliders");

void BM_CoinLevelFrameAtRest(benchmark::State& state) {
  CoinLevel level(true);
  for (int i = 0; i < 600; ++i) level.engine->step(kFrame);
  level.engine->pointer().push_down({860, 540});
  int frame = 0;
  for (auto _ : state) level.frame(frame++);
  int awake = 0;
  for (Rigidbody* b : level.engine->service<Physics>().bodies()) awake += b->is_kinematic || b->is_sleeping() ? 0 : 1;
  state.counters["coins_awake"] = awake;
}
BENCHMARK(BM_CoinLevelFrameAtRest);

}  // namespace
