// Eased motion, drawn only. A one-shot animation clip moves its objects at
// the clip's own even pace from key to key: the game, its colliders and the
// scene hash see that pace. The picture draws the same motion eased in and
// out over the clip's whole length (it starts soft and lands soft, never a
// linear slide), then the very pose the clip ends on. Looping clips (walks,
// spins, pulses) and root motion are drawn as written.
#pragma once

#include <glm/glm.hpp>
#include <vector>

namespace engine {

class Engine;
class Transform;

// The clip time drawn for clip time `t` of a one-shot clip of this length.
float eased_clip_time(float t, float length);

// For each transform a clip is moving now, what the renderer puts before its
// world pose (and so before everything under it): the eased pose's world
// matrix times the written pose's inverse. Transforms at their written pose
// are left out.
struct DrawnOffset {
  const Transform* at = nullptr;
  glm::mat4 world{1.0f};
};
std::vector<DrawnOffset> eased_clip_offsets(Engine& engine);

}  // namespace engine
