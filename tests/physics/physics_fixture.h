// Shared set-up for the physics tests: an engine, quick builders for objects
// with colliders and bodies, and a component that records the physics
// callbacks it receives into a shared log.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/physics/physics.h"

namespace physics_test {

using engine::BoxCollider;
using engine::Collider;
using engine::GameObject;
using engine::Rigidbody;
using engine::SphereCollider;

// Writes "<object>+<other>" on trigger enter, "<object>-<other>" on exit,
// "<object> enter" and "<object> down" for pointer events.
class Recorder : public engine::Component {
 public:
  explicit Recorder(std::vector<std::string>& log) : log_(&log) {}
  void on_trigger_enter(Collider& other) override { log_->push_back(game_object().name + "+" + other.game_object().name); }
  void on_trigger_exit(Collider& other) override { log_->push_back(game_object().name + "-" + other.game_object().name); }
  void on_pointer_enter() override { log_->push_back(game_object().name + " enter"); }
  void on_pointer_down() override { log_->push_back(game_object().name + " down"); }

 private:
  std::vector<std::string>* log_;
};

// One engine with its objects. Tests that try many cases build one per case.
struct World {
  static constexpr float kFrame = 1.0f / 60.0f;

  engine::Engine engine;
  std::vector<std::string> log;

  GameObject& box(const std::string& name, glm::vec3 position, glm::vec3 size, bool trigger = false) {
    GameObject& o = engine.create(name);
    o.transform().local_position = position;
    o.add<BoxCollider>(size).is_trigger = trigger;
    return o;
  }
  GameObject& ball(const std::string& name, glm::vec3 position, float radius, bool trigger = false) {
    GameObject& o = engine.create(name);
    o.transform().local_position = position;
    o.add<SphereCollider>(radius).is_trigger = trigger;
    return o;
  }
  Rigidbody& body(GameObject& o, bool gravity = true) {
    Rigidbody& b = o.add<Rigidbody>();
    b.use_gravity = gravity;
    return b;
  }
  void record(GameObject& o) { o.add<Recorder>(log); }

  void run(float seconds, float dt = kFrame) {
    const int frames = static_cast<int>(std::lround(seconds / dt));
    for (int i = 0; i < frames; ++i) engine.step(dt);
  }
  // The log since the last call.
  std::vector<std::string> take() { return std::exchange(log, {}); }

  engine::Physics& physics() { return engine.service<engine::Physics>(); }
};

class PhysicsTest : public ::testing::Test, public World {};

}  // namespace physics_test
