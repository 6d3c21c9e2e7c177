// A perspective camera: projects world points to screen pixels (origin top
// left) and makes rays through screen points. The main camera of an engine is
// its first enabled camera tagged "MainCamera" (else its first enabled camera).
//
// A camera given a play area frames it on every screen shape: it keeps its
// orientation and field of view and stands where the whole box shows as
// large as it can, inside the screen less the bands kept for the heads-up
// display. Its transform's position is then only where the fit starts from.
#pragma once

#include <glm/glm.hpp>
#include <optional>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/service.h"

namespace engine {

struct Ray {
  glm::vec3 origin;
  glm::vec3 direction;  // unit length
  glm::vec3 at(float distance) const { return origin + direction * distance; }
};

class Camera : public Component {
 public:
  float field_of_view = 60.0f;  // vertical, degrees
  float near_clip = 0.3f;
  float far_clip = 1000.0f;
  glm::vec4 clear_color{0.19f, 0.30f, 0.47f, 1.0f};
  int depth = 0;  // cameras draw in increasing depth
  // The narrowest screen shape (width / height) the scene is framed for. On a
  // narrower screen (a phone held upright) the view widens vertically so that
  // everything such a screen shows across still shows. 0: the view is fixed.
  float design_aspect = 0.0f;

  // The part of the scene the player plays in, and the screen's edge bands
  // it keeps clear of.
  struct PlayArea {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};
    // Left, top, right, bottom, in CSS pixels in from the edges of the
    // screen's safe area (the heads-up display's bands, which keep their size
    // under the finger on every screen).
    glm::vec4 margins{0.0f};
    // The same on a screen taller than wide, where the heads-up display may
    // take more rows; unset: margins.
    std::optional<glm::vec4> tall_margins;
  };
  std::optional<PlayArea> play_area;

  // The vertical field of view in degrees on a screen of this aspect.
  float vertical_fov(float aspect) const;

  static Camera* main(const Engine& engine);
  static std::vector<Camera*> all(const Engine& engine);  // enabled cameras, by depth

  // Where the camera stands on a screen of this size: its position, or the
  // place that frames the play area.
  glm::vec3 eye(glm::ivec2 screen) const;
  // The screen rect (pixels from the top left: x, y of the top-left corner,
  // then width, height) the play area is fitted into: the safe area less
  // the bands, at the engine's pixel ratio.
  glm::vec4 play_rect(glm::ivec2 screen) const;

  glm::mat4 view(glm::ivec2 screen) const;
  glm::mat4 projection(float aspect) const;
  glm::mat4 view_projection(glm::ivec2 screen) const;

  // x, y in pixels from the top left; z the distance along the view axis
  // (negative when the point is behind the camera).
  glm::vec3 world_to_screen(const glm::vec3& world) const;
  glm::vec3 world_to_screen(const glm::vec3& world, glm::ivec2 screen) const;
  Ray screen_point_to_ray(glm::vec2 screen_point) const;
  Ray screen_point_to_ray(glm::vec2 screen_point, glm::ivec2 screen) const;

 protected:
  void on_enable() override;
  void on_disable() override;
};

// The enabled cameras of one engine, in the order they were enabled.
class CameraRegistry final : public Service {
 public:
  Phase phase() const override { return Phase::Never; }
  void step(Engine&, float) override {}
  std::vector<Camera*> enabled;
};

}  // namespace engine
