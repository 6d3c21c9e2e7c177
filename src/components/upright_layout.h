// Lays a level out anew on a screen taller than it is wide (a phone held
// upright), where what suits landscape would leave the things to read and
// touch small: the main camera frames a box of its own there (what the player
// reads or touches in 3D; while a stage holds, that stage's box, eased to in
// `seconds`), and a screen panel beside the 3D scene, if there is one, grows
// to the screen's width at the top, the box framed below it. On any other
// screen everything stays as the scene built it, unless the layout is asked
// to frame the box beside the panel there too.
#pragma once

#include <glm/glm.hpp>

#include <optional>
#include <vector>

#include "platform/base/callback.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

// How far an ease of `seconds` has come after `elapsed`, 0 to 1, with no jolt
// at either end: the upright framings move the camera by it.
float eased_share(float elapsed, float seconds);

class UprightLayout : public engine::Component {
 public:
  engine::Ref<engine::Camera> camera;
  // What the camera frames upright, and the screen bands it keeps clear
  // (left, top, right, bottom, in CSS px inside the safe area, as the
  // camera's play area measures them; the scene sets the heads-up display's).
  glm::vec3 box_min{0.0f}, box_max{0.0f};
  glm::vec4 margins{0.0f};
  struct Stage {
    engine::Callback<bool()> holds;
    glm::vec3 box_min{0.0f}, box_max{0.0f};
  };
  std::vector<Stage> stages;  // the first that holds wins
  float seconds = 0.5f;

  // A panel on a canvas of its own, and that canvas's scaler; upright the
  // canvas spans this many units across the screen, and the panel's top edge
  // sits this many units below the screen's top.
  engine::Ref<engine::RectTransform> panel;
  engine::Ref<engine::CanvasScaler> panel_scaler;
  float panel_canvas_width = 1150.0f;
  float panel_top = 150.0f;
  // On a wide screen too, when set: the camera frames the box (or the
  // stage's) in the part of the screen right of the panel, keeping these
  // bands clear (left, top, right, bottom, CSS px, the left one measured from
  // the panel's right edge); the panel stays where the scene built it.
  std::optional<glm::vec4> beside_panel;

 protected:
  void start() override;
  void update() override;

 private:
  void lay_out();
  void aim_box();
  // The box framed upright: eased from one stage's to the next.
  glm::vec3 from_min_{0.0f}, from_max_{0.0f}, to_min_{0.0f}, to_max_{0.0f};
  float elapsed_ = 0.0f;
  // As the scene built them: the panel's place, its canvas's reference, the
  // camera's play area.
  glm::vec2 built_anchor_{0.5f}, built_pivot_{0.5f}, built_position_{0.0f}, built_reference_{0.0f}, built_min_canvas_{0.0f};
  std::optional<engine::Camera::PlayArea> built_area_;
};
