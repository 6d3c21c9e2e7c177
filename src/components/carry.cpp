#include "components/carry.h"

#include "platform/physics/pointer_ray.h"

engine::GameObject* pick_under_pointer(engine::Engine& engine, engine::LayerMask mask) {
  auto hit = engine::pointer_raycast(engine, mask);
  return hit ? hit->game_object : nullptr;
}

bool carry_under_pointer(engine::Engine& engine, engine::LayerMask mask, engine::GameObject& held, float height) {
  auto hit = engine::pointer_raycast(engine, mask);
  if (!hit) return false;
  held.transform().set_position(glm::vec3(hit->point.x, height, hit->point.z));
  return true;
}
