// Carrying an object under the finger at a fixed height above the table: the
// press picks what the pointer's ray hits, and on every held frame the object
// moves to where that ray crosses the plane at the held height. Following the
// plane rather than the object itself keeps the object under the finger on
// every screen shape and through a flick, however far the finger moves in a
// frame.
#pragma once

#include <glm/vec2.hpp>
#include <optional>

#include "platform/core/game_object.h"
#include "platform/physics/layers.h"

namespace engine {
class Engine;
}

// The object under the finger on `mask`, or null.
engine::GameObject* pick_under_pointer(engine::Engine& engine, engine::LayerMask mask);

// Where a carried object may go, on the ground plan (x, z): the ground that
// catches it when it is let go. Towards the horizon the pointer's ray meets
// the plane ever farther away; there the object waits at the edge.
struct CarryArea {
  glm::vec2 min{0.0f};
  glm::vec2 max{0.0f};
};

// Moves `held` to where the pointer's ray crosses y = `height` (kept inside
// `within` when given); where it does not cross it (no camera, a ray at or
// above the horizon) the object stays where it is and the result is false.
bool carry_under_pointer(engine::Engine& engine, engine::GameObject& held, float height,
                         const std::optional<CarryArea>& within = std::nullopt);
