#include "components/carry.h"

#include "platform/physics/pointer_ray.h"

engine::GameObject* pick_under_pointer(engine::Engine& engine, engine::LayerMask mask) {
  auto hit = engine::pointer_raycast(engine, mask);
  return hit ? hit->game_object : nullptr;
}

bool carry_under_pointer(engine::Engine& engine, engine::GameObject& held, float height) {
  auto at = engine::pointer_on_plane(engine, height);
  if (!at) return false;
  held.transform().set_position(*at);
  return true;
}
