/*
 * Both functions cast a ray from the main camera through the pointer's screen position, and give
 * nothing without a camera.
 */
#include "platform/physics/pointer_ray.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/render/camera.h"

namespace engine {

std::optional<RaycastHit> pointer_raycast(Engine& engine, LayerMask mask, float max_distance) {
  const Camera* camera = Camera::main(engine);
  if (!camera) return std::nullopt;
  return Physics::raycast(engine, camera->screen_point_to_ray(engine.pointer().position()), max_distance, mask);
}

std::optional<glm::vec3> pointer_on_plane(Engine& engine, float height) {
  const Camera* camera = Camera::main(engine);
  if (!camera) return std::nullopt;
  const Ray ray = camera->screen_point_to_ray(engine.pointer().position());
  if (std::abs(ray.direction.y) < 1e-6f) return std::nullopt;
  // From y = 10 with direction.y = -0.5, height 0 gives 20.
  const float along = (height - ray.origin.y) / ray.direction.y;
  // Zero or less puts the plane at or behind the ray's origin.
  if (!(along > 0.0f) || !std::isfinite(along)) return std::nullopt;
  glm::vec3 at = ray.at(along);
  // Rounding in the line above could leave y slightly off the plane.
  at.y = height;
  return at;
}

}  // namespace engine
