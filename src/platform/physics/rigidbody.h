// Rigidbody: makes its object (and the colliders on it and below it) move
// under gravity, forces and contacts, stepped by the Physics service. A
// kinematic body moves only when code moves it and pushes dynamic bodies
// without being pushed. Contacts move bodies but do not spin them;
// angular_velocity turns a body when code sets it.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/component.h"

namespace engine {

enum class ForceMode {
  Force,           // mass-scaled, spread over the next step: dv = f / mass * dt
  Acceleration,    // spread over the next step: dv = f * dt
  Impulse,         // at once: dv = f / mass
  VelocityChange,  // at once: dv = f
};

class Rigidbody : public Component {
 public:
  float mass = 1.0f;
  float drag = 0.0f;           // per second, slows velocity
  float angular_drag = 0.05f;  // per second, slows angular_velocity
  bool use_gravity = true;
  bool is_kinematic = false;
  glm::vec3 velocity{0.0f};          // world units per second
  glm::vec3 angular_velocity{0.0f};  // radians per second about world axes

  void add_force(const glm::vec3& force, ForceMode mode = ForceMode::Force);

  // A body that has stayed still for a while sleeps: it costs nothing and acts
  // as fixed ground until something touches, pushes or moves it.
  bool is_sleeping() const { return sleeping_; }
  void wake_up();
  bool in_simulation() const { return physics_id_ != 0; }

 protected:
  void on_enable() override;
  void on_disable() override;

 private:
  friend class Physics;
  glm::vec3 pending_acceleration_{0.0f};  // from Force and Acceleration, for the next step
  uint64_t physics_id_ = 0;
  int slot_ = -1;  // index in the service's body list during a step
  bool sleeping_ = false;
  bool was_kinematic_ = false;
  float still_time_ = 0.0f;
  // The pose the last step wrote, to notice when code moved the body.
  glm::vec3 written_position_{0.0f};
  glm::quat written_rotation_{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace engine
