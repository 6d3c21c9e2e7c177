// What a player sees of an object: where it is on the screen, in pixels from the top left:
// the centre of a screen UI element's rect, or the main camera's projection
// of a scene object (its collider's centre where it has one). Empty when the
// object is behind the camera, off the screen, or there is no camera.
// And the text it shows: a screen label's or a 3D label's; none without one.
#pragma once

#include <glm/vec2.hpp>
#include <optional>
#include <string>

namespace engine {
class GameObject;
}

namespace bankday {
std::optional<glm::vec2> screen_point(const engine::GameObject& object);
std::optional<std::string> shown_text(const engine::GameObject& object);
}
