// A screen canvas: the root of a screen UI, drawn over the 3D picture. The
// canvas scaler sets the scale factor: from a reference resolution that
// follows the screen, or a fixed size in CSS pixels, the same under the
// finger on every screen shape. A canvas that keeps to the safe area lays
// its children out inside it (clear of a notch and rounded corners).
#pragma once

#include <glm/vec2.hpp>

#include "platform/core/component.h"
#include "platform/ui/rect_transform.h"

namespace engine {

class Canvas : public Component {
 public:
  int sort_order = 0;  // higher canvases draw on top
  bool inside_safe_area = false;
  // Canvas units per screen, given the scale factor.
  glm::vec2 size() const;
  // The rect its children are laid out in, in canvas units: the whole
  // screen, or its safe area.
  Rect area() const;
  float scale_factor() const;

 protected:
  void on_enable() override;  // joins the UiInput service (which it makes sure runs)
  void on_disable() override;
};

class CanvasScaler : public Component {
 public:
  // MatchWidthOrHeight blends the two scales (in log space); Expand takes the
  // smaller, so the whole reference rect fits on any screen shape;
  // ConstantPhysicalSize makes a unit css_px_per_unit CSS pixels, whatever
  // the screen's shape and size.
  enum class Mode { MatchWidthOrHeight, Expand, ConstantPhysicalSize };
  Mode mode = Mode::MatchWidthOrHeight;
  glm::vec2 reference_resolution{800.0f, 600.0f};
  float match_width_or_height = 0.5f;  // 0 = width, 1 = height
  float css_px_per_unit = 1.0f;
  // ConstantPhysicalSize: the smallest canvas (units) the layout needs; on a
  // screen too small to hold it at css_px_per_unit (a tiny window) the unit
  // shrinks until it fits. 0: no floor.
  glm::vec2 min_canvas{0.0f};
  // Screen pixels per canvas unit.
  float scale_factor(glm::ivec2 screen, float pixel_ratio = 1.0f) const;
};

}  // namespace engine
