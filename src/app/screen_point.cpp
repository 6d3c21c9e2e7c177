/*
 * Finds the pixel at which an object can be pointed at, and the text it shows. Neither function
 * keeps state or changes the object; an empty result means there is no such pixel or text.
 */
#include "app/screen_point.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/graphic.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

namespace bankday {

std::optional<glm::vec2> screen_point(const engine::GameObject& object) {
  // Without a canvas on it or above it, a rect is placed through the camera like a scene object.
  // This branch does not check that the centre is on the screen.
  if (auto* rect = object.get<engine::RectTransform>(); rect && object.get_in_parent<engine::Canvas>()) {
    return rect->screen_rect().center();
  }
  engine::Camera* camera = engine::Camera::main(object.engine());
  if (!camera) return std::nullopt;
  // A collider's centre is what a finger aims at; a pivot may sit off to one side.
  const auto* collider = object.get<engine::Collider>();
  const glm::vec3 at = collider && collider->enabled() ? collider->bounds().center() : object.transform().position();
  const glm::vec3 s = camera->world_to_screen(at);
  const glm::vec2 size(object.engine().screen_size());
  // The borders count as on the screen: at a width of 800, x = 800 passes and 801 does not.
  if (s.z <= 0.0f || s.x < 0.0f || s.y < 0.0f || s.x > size.x || s.y > size.y) return std::nullopt;
  return glm::vec2(s.x, s.y);
}

std::optional<std::string> shown_text(const engine::GameObject& object) {
  if (auto* t = object.get<engine::Text>()) return t->text;
  if (auto* t = object.get<engine::TextMesh>()) return t->text;
  return std::nullopt;
}

}  // namespace bankday
