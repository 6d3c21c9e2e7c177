/*
 * Turns transforms into world-space shapes and ties colliders to the Physics service. world_pose
 * recurses up the parents, and each shape_at places a local centre and size with such a pose
 * through the sphere or box helper. Enabling a collider registers it and disabling removes it,
 * while attached_rigidbody climbs the same parent chain to find the body that moves it.
 */
#include "platform/physics/collider.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/physics/physics.h"

namespace engine {
namespace {

Shape sphere(const WorldPose& pose, const glm::vec3& center, float radius) {
  const glm::vec3 s = glm::abs(pose.scale);
  // A mirrored scale must not give a negative radius: scale (-2, 1, 1) with radius 0.5 gives 1.0.
  return Shape::sphere(pose.position + pose.rotation * (pose.scale * center), radius * std::max({s.x, s.y, s.z}));
}

}  // namespace

WorldPose world_pose(const Transform& t) {
  if (!t.parent()) return {t.local_position, glm::normalize(t.local_rotation), t.local_scale};
  const WorldPose p = world_pose(*t.parent());
  return {p.position + p.rotation * (p.scale * t.local_position), glm::normalize(p.rotation * t.local_rotation),
          p.scale * t.local_scale};
}

Rigidbody* Collider::attached_rigidbody() const {
  for (const GameObject* o = &game_object(); o;) {
    // A body outside the simulation is passed over and the climb goes on, so a parent's body can
    // take its colliders.
    if (Rigidbody* body = o->get<Rigidbody>(); body && body->in_simulation()) return body;
    const Transform* parent = o->transform().parent();
    o = parent ? &parent->game_object() : nullptr;
  }
  return nullptr;
}

void Collider::on_enable() { engine().service<Physics>().add(*this); }

void Collider::on_disable() {
  // Tolerates a missing service, where on_enable asks for it outright.
  if (auto* physics = engine().find_service<Physics>()) physics->remove(*this);
}

Shape BoxCollider::box(const WorldPose& pose, const glm::vec3& center, const glm::vec3& size) {
  return Shape::box(pose.position + pose.rotation * (pose.scale * center), glm::mat3_cast(pose.rotation),
                    glm::abs(pose.scale * size) * 0.5f);
}

Shape SphereCollider::shape_at(const WorldPose& pose) const { return sphere(pose, center, radius); }

Shape MeshCollider::shape_at(const WorldPose& pose) const {
  // Looked up again on each call while none is held; without one the switch falls to the unit box.
  if (!renderer_) renderer_ = game_object().get<MeshRenderer>();
  switch (renderer_ ? renderer_->mesh : Mesh::Box) {
    case Mesh::Sphere:
      return sphere(pose, glm::vec3(0.0f), 0.5f);
    case Mesh::Cylinder:
    case Mesh::Capsule:
      return BoxCollider::box(pose, glm::vec3(0.0f), glm::vec3(1.0f, 2.0f, 1.0f));
    case Mesh::Plane:
      return BoxCollider::box(pose, glm::vec3(0.0f), glm::vec3(10.0f, 0.0f, 10.0f));
    case Mesh::Quad:
      return BoxCollider::box(pose, glm::vec3(0.0f), glm::vec3(1.0f, 1.0f, 0.0f));
    case Mesh::Box:
      break;
  }
  return BoxCollider::box(pose, glm::vec3(0.0f), glm::vec3(1.0f));
}

}  // namespace engine
