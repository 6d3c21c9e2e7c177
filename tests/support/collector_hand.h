// A player's finger on the coin collector, for level and render tests: taps
// controls, glides the vacuum over the table a short step a frame, sweeps a
// heap until the vacuum is full and carries it to its plate.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "app/screen_point.h"
#include "levels/cash/money_collector.h"
#include "platform/core/engine.h"
#include "platform/render/camera.h"

namespace testing_support {

class CollectorHand {
 public:
  static constexpr float kDt = 1.0f / 60.0f;

  explicit CollectorHand(engine::Engine& game) : game_(game) {}
  // Where the finger first lands: where the vacuum waits.
  void start_at(glm::vec3 world) { finger_ = {world.x, 1.0f, world.z}; }
  MoneyCollector_GameManager& manager() const { return *game_.find_first<MoneyCollector_GameManager>(); }

  engine::GameObject& object(const std::string& name) const {
    engine::GameObject* o = game_.find(name);
    EXPECT_NE(o, nullptr) << name;
    return *o;
  }
  glm::vec3 position(const std::string& name) const { return object(name).transform().position(); }
  std::vector<engine::GameObject*> coins(const std::string& type) const {
    std::vector<engine::GameObject*> out;
    for (engine::GameObject* o : game_.objects()) {
      if (o->name == "Coin" + type) out.push_back(o);
    }
    return out;
  }

  void frames(int n) {
    for (int i = 0; i < n; ++i) game_.step(kDt);
  }
  // Frames until the game clock reaches a time.
  void run_until(double time) {
    while (game_.time() + 1e-6 < time) frames(1);
  }

  void tap(const std::string& control) {
    lift();
    const glm::vec2 at = bankday::screen_point(object(control)).value_or(glm::vec2(-1.0f));
    game_.pointer().push_down(at);
    frames(1);
    game_.pointer().push_up(at);
    frames(1);
  }
  void start_play() {
    tap("InitGame");
    start_at(position("Vacuum"));
  }
  void choose(const std::string& type) { tap("CollectorUI_OnClick:" + type); }

  // The finger on the table: down where it is, then one short step a frame to
  // over a table point, where the vacuum follows it.
  void glide_to(glm::vec3 world) {
    glide_until(world, [] { return false; });
  }
  // The same, stopping on the frame a condition first holds; whether it did.
  template <class Condition>
  bool glide_until(glm::vec3 world, Condition holds) {
    world.y = 1.0f;
    if (!down_) {
      game_.pointer().push_down(table_point(finger_));
      frames(1);
      down_ = true;
    }
    const glm::vec3 from = finger_;
    const int steps = std::max(1, static_cast<int>(glm::distance(from, world) / 0.12f));
    for (int i = 1; i <= steps; ++i) {
      finger_ = glm::mix(from, world, static_cast<float>(i) / static_cast<float>(steps));
      game_.pointer().push_move(table_point(finger_));
      frames(1);
      if (holds()) return true;
    }
    return false;
  }
  void lift() {
    if (!down_) return;
    game_.pointer().push_up(table_point(finger_));
    frames(1);
    down_ = false;
  }

  // Sweeps the vacuum from coin to coin of a type lying on the table until it
  // is full (or nothing is left to sweep).
  void fill(const std::string& type) {
    MoneyCollector_GameManager& level = manager();
    for (int guard = 0; guard < 200 && !level.isFull; ++guard) {
      engine::GameObject* best = nullptr;
      float best_distance = 1e9f;
      for (engine::GameObject* c : coins(type)) {
        const glm::vec3 at = c->transform().position();
        if (at.y > 1.35f) continue;  // in the glass already
        const float d = glm::distance(glm::vec2(at.x, at.z), glm::vec2(finger_.x, finger_.z));
        if (d < best_distance) best_distance = d, best = c;
      }
      if (!best) return;
      glide_to(best->transform().position());
      frames(1);
    }
  }
  // Carries a full vacuum towards its plate until the plate takes the load,
  // then on over the plate's middle; the game time the load was taken.
  double deliver(const std::string& type) {
    const glm::vec3 plate = position("TargetPlate" + type);
    MoneyCollector_GameManager& level = manager();
    EXPECT_TRUE(glide_until(plate, [&level] { return level.rounds == MoneyCollector_GameManager::Rounds::Generate; }))
        << type;
    const double taken = game_.time();
    glide_to(plate);
    return taken;
  }
  // Carries the vacuum over its plate and holds it there while the load pours.
  void pour_on(const std::string& type) { run_until(deliver(type) + 3.6); }

 private:
  glm::vec2 table_point(const glm::vec3& world) const {
    const glm::vec3 s = engine::Camera::main(game_)->world_to_screen(world);
    return {s.x, s.y};
  }

  engine::Engine& game_;
  glm::vec3 finger_{0.0f, 1.0f, 0.65f};
  bool down_ = false;
};

}  // namespace testing_support
