/*
 * Computes world poses from the local position, rotation and scale by walking up the parent links
 * on each call; no world value is stored, so a change to a parent shows in its descendants at
 * once. The setters run the other way, taking a world value into the parent's space before writing
 * the local field. Reparenting edits the links on both sides and uses those same getters and
 * setters to keep the pose.
 */
#include "platform/core/transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/euler_angles.hpp>

#include "platform/core/game_object.h"
#include "platform/core/same_math.h"

namespace engine {

glm::quat euler_degrees(const glm::vec3& d) {
  const glm::vec3 r = glm::radians(d);
  return same_angle_axis(r.y, glm::vec3(0, 1, 0)) * same_angle_axis(r.x, glm::vec3(1, 0, 0)) *
         same_angle_axis(r.z, glm::vec3(0, 0, 1));
}

Transform* Transform::find_child(std::string_view name) const {
  for (Transform* c : children_) {
    if (c->game_object().name == name) return c;
  }
  return nullptr;
}

void Transform::set_parent(Transform* new_parent, bool keep_world) {
  if (new_parent == parent_ || new_parent == this) return;
  for (Transform* p = new_parent; p; p = p->parent_) {
    if (p == this) return;  // would make a cycle
  }
  // Read before the links change, since these getters go through parent_.
  const glm::vec3 world_pos = position();
  const glm::quat world_rot = rotation();
  const glm::vec3 world_scale = lossy_scale();
  if (parent_) std::erase(parent_->children_, this);
  parent_ = new_parent;
  if (parent_) parent_->children_.push_back(this);
  if (keep_world) {
    set_position(world_pos);
    set_rotation(world_rot);
    // lossy_scale multiplies axis by axis, so division undoes it: a world scale of 6 under a
    // parent scale of 3 gives 2 here. An axis the parent scales to 0 keeps the world figure
    // instead of dividing by zero.
    const glm::vec3 ps = parent_ ? parent_->lossy_scale() : glm::vec3(1.0f);
    local_scale = glm::vec3(ps.x != 0 ? world_scale.x / ps.x : world_scale.x,
                            ps.y != 0 ? world_scale.y / ps.y : world_scale.y,
                            ps.z != 0 ? world_scale.z / ps.z : world_scale.z);
  }
}

glm::mat4 Transform::local_matrix() const {
  glm::mat4 m = glm::translate(glm::mat4(1.0f), local_position);
  m *= glm::mat4_cast(local_rotation);
  return glm::scale(m, local_scale);
}

glm::mat4 Transform::local_to_world() const {
  return parent_ ? parent_->local_to_world() * local_matrix() : local_matrix();
}

glm::vec3 Transform::position() const {
  return parent_ ? glm::vec3(parent_->local_to_world() * glm::vec4(local_position, 1.0f)) : local_position;
}

void Transform::set_position(const glm::vec3& world) {
  local_position = parent_ ? glm::vec3(parent_->world_to_local() * glm::vec4(world, 1.0f)) : world;
}

glm::quat Transform::rotation() const { return parent_ ? parent_->rotation() * local_rotation : local_rotation; }

void Transform::set_rotation(const glm::quat& world) {
  // Solves parent * local = world for local; normalizing keeps rounding errors from building up in
  // the stored quaternion.
  local_rotation = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * world) : world;
}

glm::vec3 Transform::lossy_scale() const { return parent_ ? parent_->lossy_scale() * local_scale : local_scale; }

void Transform::set_local_euler(const glm::vec3& degrees) { local_rotation = euler_degrees(degrees); }

glm::vec3 Transform::local_euler() const {
  // Inverse of euler_degrees (Y * X * Z).
  const glm::mat4 m = glm::mat4_cast(local_rotation);
  float x, y, z;
  glm::extractEulerAngleYXZ(m, y, x, z);
  return glm::degrees(glm::vec3(x, y, z));
}

glm::vec3 Transform::transform_point(const glm::vec3& local) const {
  return glm::vec3(local_to_world() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::inverse_transform_point(const glm::vec3& world) const {
  return glm::vec3(world_to_local() * glm::vec4(world, 1.0f));
}

void Transform::rotate_world(const glm::vec3& axis, float degrees) {
  // Multiplying on the left applies the turn after the present rotation, hence about world axes.
  // The axis may have a length other than 1, but not 0.
  set_rotation(same_angle_axis(glm::radians(degrees), glm::normalize(axis)) * rotation());
}

}  // namespace engine
