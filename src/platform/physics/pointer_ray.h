// The ray a finger casts: from the main camera through the pointer's screen
// position, against a layer mask. What levels use to pick what is under the
// finger and to find the surface a held object follows
// (see components/carry.h).
#pragma once

#include <optional>

#include "platform/physics/layers.h"
#include "platform/physics/physics.h"

namespace engine {

class Engine;

// The nearest hit on `mask` under the pointer; none without a main camera.
std::optional<RaycastHit> pointer_raycast(Engine& engine, LayerMask mask, float max_distance = Physics::kInfinity);

}  // namespace engine
