// Colliders: the shapes that rays, trigger volumes, pointer events and rigid
// bodies meet. While active and enabled a collider belongs to its engine's
// Physics service. Sizes are local to the object and follow its transform
// (position, rotation and scale of the object and its parents).
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/component.h"
#include "platform/physics/geometry.h"
#include "platform/render/mesh_renderer.h"

namespace engine {

class Rigidbody;
class Transform;

// A transform's place in the world as translation, rotation and per-axis
// scale (the parents' scales multiplied, as lossy_scale gives them).
struct WorldPose {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 scale{1.0f};
};
WorldPose world_pose(const Transform& transform);

class Collider : public Component {
 public:
  // A trigger volume reports overlaps (on_trigger_enter/exit) and never pushes
  // bodies. Rays and pointer events hit triggers like any other collider.
  bool is_trigger = false;

  // The shape in world space as the transforms stand now.
  Shape world_shape() const { return shape_at(world_pose(transform())); }
  Bounds bounds() const { return world_shape().bounds(); }
  // The nearest active and enabled body on this object or above it, which
  // moves this collider; none for a static collider.
  Rigidbody* attached_rigidbody() const;

  virtual Shape shape_at(const WorldPose& pose) const = 0;

 protected:
  void on_enable() override;
  void on_disable() override;

 private:
  friend class Physics;
  uint64_t physics_id_ = 0;  // registration number, 0 while not registered
  Bounds last_bounds_;       // where the last step saw it, to notice moves by code
  // attached_rigidbody() remembered until a body comes or goes or this
  // object changes parent.
  mutable Rigidbody* body_ = nullptr;
  mutable uint64_t body_epoch_ = 0;
  mutable const Transform* body_parent_ = nullptr;
};

class BoxCollider : public Collider {
 public:
  BoxCollider() = default;
  explicit BoxCollider(glm::vec3 box_size, glm::vec3 box_center = glm::vec3(0.0f))
      : center(box_center), size(box_size) {}
  glm::vec3 center{0.0f};
  glm::vec3 size{1.0f};

  Shape shape_at(const WorldPose& pose) const override { return box(pose, center, size); }
  // A box of this local centre and size placed by a pose.
  static Shape box(const WorldPose& pose, const glm::vec3& center, const glm::vec3& size);
};

// The radius scales with the largest absolute scale of the transform.
class SphereCollider : public Collider {
 public:
  SphereCollider() = default;
  explicit SphereCollider(float sphere_radius, glm::vec3 sphere_center = glm::vec3(0.0f))
      : center(sphere_center), radius(sphere_radius) {}
  glm::vec3 center{0.0f};
  float radius = 0.5f;

  Shape shape_at(const WorldPose& pose) const override;
};

// Takes its shape from the mesh of the object's MeshRenderer: a sphere for the
// sphere mesh, otherwise the mesh's bounding box (see the unit sizes in
// mesh_renderer.h; the flat Plane and Quad give boxes of no thickness). An
// object without a renderer gets the unit box.
class MeshCollider : public Collider {
 public:
  Shape shape_at(const WorldPose& pose) const override;

 private:
  mutable Ref<MeshRenderer> renderer_;
};

}  // namespace engine
