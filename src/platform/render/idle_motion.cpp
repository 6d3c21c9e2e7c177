#include "platform/render/idle_motion.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/service.h"

namespace engine {
namespace {

constexpr double kTau = 6.283185307179586;

float wave(double now, double period, float phase) {
  return static_cast<float>(std::sin((now + phase) / period * kTau));
}

// When a finger last touched the screen (or the scene began).
class IdleClock : public Service {
 public:
  Phase phase() const override { return Phase::Effects; }
  void step(Engine& engine, float) override {
    const Pointer& p = engine.pointer();
    if (fresh_ || p.pressed() || p.held() || p.released()) last_touch = engine.time();
    fresh_ = false;
  }
  void on_scene_unloaded() override { fresh_ = true; }
  double last_touch = 0.0;

 private:
  bool fresh_ = true;
};

}  // namespace

float idle_weight(Engine& engine) {
  IdleClock* clock = engine.find_service<IdleClock>();
  if (!clock) {
    clock = &engine.service<IdleClock>();
    clock->last_touch = engine.time();
  }
  const double still = engine.time() - clock->last_touch;
  return static_cast<float>(glm::clamp(1.0 - (still - kIdleSeconds), 0.0, 1.0));
}

glm::mat4 idle_offset(const IdleMotion& motion, double now, float weight) {
  if (motion.kind != IdleMotion::Kind::Squash && weight <= 0.0f) return glm::mat4(1.0f);
  const float a = motion.kind == IdleMotion::Kind::Squash ? motion.amount : motion.amount * weight;
  switch (motion.kind) {
    case IdleMotion::Kind::Breathe: {
      // In over 1.8 s, out over 1.8 s: the chest a few per cent wider and taller.
      const float s = 0.5f + 0.5f * wave(now, 3.6, motion.phase);
      return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f + 0.03f * a * s, 1.0f + 0.045f * a * s, 1.0f + 0.03f * a * s));
    }
    case IdleMotion::Kind::Glance: {
      // A slow sine clipped flat: the head rests aside, turns, rests the other way.
      const float s = glm::clamp(1.8f * wave(now, 9.0, motion.phase), -1.0f, 1.0f);
      return glm::rotate(glm::mat4(1.0f), glm::radians(16.0f * a * s * std::abs(s)), glm::vec3(0, 1, 0));
    }
    case IdleMotion::Kind::Bob: {
      const float s = 0.5f + 0.5f * wave(now, 1.1, motion.phase);
      return glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, kBobRise * a * s * s, 0.0f));
    }
    case IdleMotion::Kind::Throb: {
      const float grow = 1.0f + 0.1f * a * wave(now, std::max(motion.period, 0.05f), motion.phase);
      return glm::scale(glm::mat4(1.0f), glm::vec3(grow));
    }
    case IdleMotion::Kind::Squash: {
      // 0.22 s: flattens in a blink, springs back a little taller, settles.
      const double t = (now - motion.squashed_at()) / 0.22;
      if (t < 0.0 || t >= 1.0) return glm::mat4(1.0f);
      const float k = static_cast<float>(std::sin(t * kTau * 0.75) * (1.0 - t));
      const float flat = 0.18f * a * k;
      // Flatter along the press, a little wider across it.
      const glm::vec3 along = glm::abs(motion.squash_axis);
      return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f + flat * 0.5f) - along * (flat * 1.5f));
    }
  }
  return glm::mat4(1.0f);
}

bool squash(GameObject& object, double now) {
  for (Transform* t = &object.transform(); t; t = t->parent()) {
    bool found = false;
    for (IdleMotion* motion : t->game_object().get_all<IdleMotion>()) {
      if (motion->kind != IdleMotion::Kind::Squash) continue;
      motion->squash(now);
      found = true;
    }
    if (found) return true;
  }
  return false;
}

}  // namespace engine
