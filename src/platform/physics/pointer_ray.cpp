#include "platform/physics/pointer_ray.h"

#include "platform/core/engine.h"
#include "platform/render/camera.h"

namespace engine {

std::optional<RaycastHit> pointer_raycast(Engine& engine, LayerMask mask, float max_distance) {
  const Camera* camera = Camera::main();
  if (!camera) return std::nullopt;
  return Physics::raycast(camera->screen_point_to_ray(engine.pointer().position()), max_distance, mask);
}

}  // namespace engine
