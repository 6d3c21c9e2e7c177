// Carrying an object under the finger at a fixed height above the table: the
// press picks what the pointer's ray hits, and on every held frame the object
// moves to where that ray meets the level's surfaces, at the held height.
#pragma once

#include "platform/core/game_object.h"
#include "platform/physics/layers.h"

namespace engine {
class Engine;
}

// The object under the finger on `mask`, or null.
engine::GameObject* pick_under_pointer(engine::Engine& engine, engine::LayerMask mask);

// Moves `held` to (x, height, z) of the pointer ray's nearest hit on `mask`;
// without a hit it stays where it is and the result is false.
bool carry_under_pointer(engine::Engine& engine, engine::LayerMask mask, engine::GameObject& held, float height);
