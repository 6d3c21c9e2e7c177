#include "platform/render/idle_motion.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {
namespace {

constexpr double kTau = 6.283185307179586;

float wave(double now, double period, float phase) {
  return static_cast<float>(std::sin((now + phase) / period * kTau));
}

}  // namespace

glm::mat4 idle_offset(const IdleMotion& motion, double now) {
  const float a = motion.amount;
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
      return glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, 0.04f * a * s * s, 0.0f));
    }
    case IdleMotion::Kind::Squash: {
      // 0.22 s: flattens in a blink, springs back a little taller, settles.
      const double t = (now - motion.squashed_at()) / 0.22;
      if (t < 0.0 || t >= 1.0) return glm::mat4(1.0f);
      const float k = static_cast<float>(std::sin(t * kTau * 0.75) * (1.0 - t));
      const float flat = 0.18f * a * k;
      return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f + flat * 0.5f, 1.0f - flat, 1.0f + flat * 0.5f));
    }
  }
  return glm::mat4(1.0f);
}

}  // namespace engine
