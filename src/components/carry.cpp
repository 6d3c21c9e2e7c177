/*
 * Picks the object the pointer's ray hits, then moves a held one along a level plane, one call for
 * each held frame.
 */
#include "components/carry.h"

#include <glm/glm.hpp>

#include "platform/physics/pointer_ray.h"

engine::GameObject* pick_under_pointer(engine::Engine& engine, engine::LayerMask mask) {
  auto hit = engine::pointer_raycast(engine, mask);
  return hit ? hit->game_object : nullptr;
}

bool carry_under_pointer(engine::Engine& engine, engine::GameObject& held, float height,
                         const std::optional<CarryArea>& within) {
  auto at = engine::pointer_on_plane(engine, height);
  if (!at) return false;
  if (within) {
    // The area's y limits the world's z: with max (3, 2), a point at z = 5 is held at z = 2.
    at->x = glm::clamp(at->x, within->min.x, within->max.x);
    at->z = glm::clamp(at->z, within->min.y, within->max.y);
  }
  held.transform().set_position(*at);
  return true;
}
