// Carrying an object under the finger at a fixed height above the table: the
// press picks what the pointer's ray hits, and on every held frame the object
// moves to where that ray crosses the plane at the held height. Following the
// plane rather than the object itself keeps the object under the finger on
// every screen shape and through a flick, however far the finger moves in a
// frame.
#pragma once

#include "platform/core/game_object.h"
#include "platform/physics/layers.h"

namespace engine {
class Engine;
}

// The object under the finger on `mask`, or null.
engine::GameObject* pick_under_pointer(engine::Engine& engine, engine::LayerMask mask);

// Moves `held` to where the pointer's ray crosses y = `height`; where it does
// not cross it (no camera, a ray at or above the horizon) the object stays
// where it is and the result is false.
bool carry_under_pointer(engine::Engine& engine, engine::GameObject& held, float height);
