// The ray a finger casts: from the main camera through the pointer's screen
// position, against a layer mask. What levels use to pick what is under the
// finger; and where that ray crosses a level plane, which a held object
// follows (see components/carry.h).
#pragma once

#include <glm/vec3.hpp>
#include <optional>

#include "platform/physics/layers.h"
#include "platform/physics/physics.h"

namespace engine {

class Engine;

// The nearest hit on `mask` under the pointer; none without a main camera.
std::optional<RaycastHit> pointer_raycast(Engine& engine, LayerMask mask, float max_distance = Physics::kInfinity);

// Where the pointer's ray crosses the level plane y = height, in front of the
// camera; none without a main camera or when the ray runs parallel to or away
// from the plane.
std::optional<glm::vec3> pointer_on_plane(Engine& engine, float height);

}  // namespace engine
