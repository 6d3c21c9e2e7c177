// Position, rotation and scale of a game object, local to its parent, and the
// parent/child links. Every GameObject has exactly one, as its first component.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "platform/core/component.h"

namespace engine {

class Transform final : public Component {
 public:
  glm::vec3 local_position{0.0f};
  glm::quat local_rotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 local_scale{1.0f};

  Transform* parent() const { return parent_; }
  const std::vector<Transform*>& children() const { return children_; }
  Transform* child(size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
  Transform* find_child(std::string_view name) const;  // direct child by object name
  // Reparents; keeps the world pose unless keep_world is false.
  void set_parent(Transform* new_parent, bool keep_world = true);

  glm::mat4 local_matrix() const;
  glm::mat4 local_to_world() const;
  glm::mat4 world_to_local() const { return glm::inverse(local_to_world()); }

  glm::vec3 position() const;
  void set_position(const glm::vec3& world);
  glm::quat rotation() const;
  void set_rotation(const glm::quat& world);
  glm::vec3 lossy_scale() const;
  void set_local_euler(const glm::vec3& degrees);
  glm::vec3 local_euler() const;  // degrees

  glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
  glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
  glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }

  glm::vec3 transform_point(const glm::vec3& local) const;
  glm::vec3 inverse_transform_point(const glm::vec3& world) const;
  // Rotate by degrees about an axis given in world space.
  void rotate_world(const glm::vec3& axis, float degrees);

 private:
  friend class GameObject;
  friend class Engine;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
};

glm::quat euler_degrees(const glm::vec3& degrees);  // applied z, then x, then y

}  // namespace engine
