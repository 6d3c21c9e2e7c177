// A screen canvas: the root of a screen UI, drawn over the 3D picture. The
// canvas scaler sets the reference resolution; the scale factor follows the
// screen (matching width and height halfway, in log space).
#pragma once

#include <glm/vec2.hpp>

#include "platform/core/component.h"

namespace engine {

class Canvas : public Component {
 public:
  int sort_order = 0;  // higher canvases draw on top
  // Canvas units per screen, given the scale factor.
  glm::vec2 size() const;
  float scale_factor() const;

 protected:
  void on_enable() override;  // joins the UiInput service (which it makes sure runs)
  void on_disable() override;
};

class CanvasScaler : public Component {
 public:
  // MatchWidthOrHeight blends the two scales (in log space); Expand takes the
  // smaller, so the whole reference rect fits on any screen shape.
  enum class Mode { MatchWidthOrHeight, Expand };
  Mode mode = Mode::MatchWidthOrHeight;
  glm::vec2 reference_resolution{800.0f, 600.0f};
  float match_width_or_height = 0.5f;  // 0 = width, 1 = height
  float scale_factor(glm::ivec2 screen) const;
};

}  // namespace engine
