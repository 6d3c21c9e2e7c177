/*
 * Turns pushes into immediate velocity changes or acceleration accumulated for later, and keeps
 * the body registered with Physics while enabled.
 */
#include "platform/physics/rigidbody.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/physics/physics.h"

namespace engine {

void Rigidbody::add_force(const glm::vec3& force, ForceMode mode) {
  // The floor keeps a zero or negative mass from dividing by zero or reversing the push.
  const float inverse_mass = 1.0f / std::max(mass, 1e-6f);
  switch (mode) {
    case ForceMode::Force:
      pending_acceleration_ += force * inverse_mass;
      break;
    case ForceMode::Acceleration:
      pending_acceleration_ += force;
      break;
    case ForceMode::Impulse:
      velocity += force * inverse_mass;
      break;
    case ForceMode::VelocityChange:
      velocity += force;
      break;
  }
  // Every mode wakes the body, even with a zero force.
  wake_up();
}

void Rigidbody::wake_up() {
  sleeping_ = false;
  still_time_ = 0.0f;
}

void Rigidbody::on_enable() { engine().service<Physics>().add(*this); }

void Rigidbody::on_disable() {
  if (auto* physics = engine().find_service<Physics>()) physics->remove(*this);
}

}  // namespace engine
