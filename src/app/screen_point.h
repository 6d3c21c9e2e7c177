// Where a player sees an object on the screen, in pixels from the top left:
// the centre of a screen UI element's rect, or the main camera's projection
// of a scene object (its collider's centre where it has one). Empty when the
// object is behind the camera, off the screen, or there is no camera.
#pragma once

#include <glm/vec2.hpp>
#include <optional>

namespace engine {
class GameObject;
}

namespace bankday {
std::optional<glm::vec2> screen_point(const engine::GameObject& object);
}
