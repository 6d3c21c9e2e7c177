/*
 * Start records what the scene built, then each frame aim_box picks the target box and lay_out
 * writes panel, scaler and camera from the eased box. The built values are what lay_out puts back
 * whenever the screen is not upright, so they must be recorded before its first run.
 */
#include "components/upright_layout.h"

#include <algorithm>

#include "platform/core/engine.h"

void UprightLayout::start() {
  if (const engine::RectTransform* p = panel.get()) {
    built_anchor_ = p->anchor_min;
    built_pivot_ = p->pivot;
    built_position_ = p->anchored_position;
  }
  if (const engine::CanvasScaler* s = panel_scaler.get()) {
    built_reference_ = s->reference_resolution;
    built_min_canvas_ = s->min_canvas;
  }
  if (const engine::Camera* c = camera.get()) built_area_ = c->play_area;
  aim_box();
  // Must follow aim_box, which sets the target and restarts the clock: with both ends equal and
  // the time spent, the first layout shows no ease.
  from_min_ = to_min_;
  from_max_ = to_max_;
  elapsed_ = seconds;
  lay_out();
}

void UprightLayout::update() {
  aim_box();
  elapsed_ = std::min(elapsed_ + engine().delta_time(), seconds);
  lay_out();
}

void UprightLayout::aim_box() {
  glm::vec3 lo = box_min, hi = box_max;
  for (const Stage& stage : stages) {
    if (stage.holds && stage.holds()) {
      lo = stage.box_min;
      hi = stage.box_max;
      break;
    }
  }
  // An unchanged target leaves the clock running; restarting it every frame would keep the ease
  // from ever finishing.
  if (lo == to_min_ && hi == to_max_) return;
  // From wherever the box is now, so a stage that ends half way eases back.
  const float u = eased_share(elapsed_, seconds);
  // Both starting corners are worked out before the targets are overwritten. Half way from 0 to
  // 10, the new ease sets out from 5.
  from_min_ = glm::mix(from_min_, to_min_, u);
  from_max_ = glm::mix(from_max_, to_max_, u);
  to_min_ = lo;
  to_max_ = hi;
  elapsed_ = 0.0f;
}

// Zero or negative `seconds` counts as finished, so the target applies at once.
float eased_share(float elapsed, float seconds) {
  return glm::smoothstep(0.0f, 1.0f, seconds > 0.0f ? elapsed / seconds : 1.0f);  // no jolt at either end
}

void UprightLayout::lay_out() {
  const glm::ivec2 screen = engine().screen_size();
  const bool upright = screen.x > 0 && screen.y > screen.x;
  engine::RectTransform* p = panel.get();
  engine::CanvasScaler* s = panel_scaler.get();
  engine::Camera* c = camera.get();
  engine::Camera::PlayArea area;
  const float u = eased_share(elapsed_, seconds);
  const glm::vec3 lo = glm::mix(from_min_, to_min_, u), hi = glm::mix(from_max_, to_max_, u);
  // Sorted on each axis, so a box given with its corners swapped still has min below max.
  area.min = glm::min(lo, hi);
  area.max = glm::max(lo, hi);
  const engine::ScreenTraits& traits = engine().screen_traits();
  // The floor keeps the divisions below away from zero.
  const float ratio = std::max(traits.pixel_ratio, 0.01f);
  if (!upright) {
    if (p) {
      p->anchor_min = p->anchor_max = built_anchor_;
      p->pivot = built_pivot_;
      p->anchored_position = built_position_;
    }
    if (s) {
      s->reference_resolution = built_reference_;
      s->min_canvas = built_min_canvas_;
    }
    if (c && p && beside_panel) {
      area.margins = *beside_panel;
      const float safe_left = engine::safe_rect(screen, traits).x;
      // From screen pixels to CSS px inside the safe area: a right edge at 900, safe left at 60
      // and ratio 3 give 280, plus the band asked for.
      area.margins.x = (p->screen_rect().max.x - safe_left) / ratio + beside_panel->x;
      c->play_area = area;
    } else if (c) {
      c->play_area = built_area_;
    }
    return;
  }
  area.margins = margins;
  if (p && s) {
    s->reference_resolution = {panel_canvas_width, built_reference_.y};
    s->min_canvas = {panel_canvas_width, built_min_canvas_.y};  // a canvas of constant unit shrinks to span it
    p->anchor_min = p->anchor_max = {0.5f, 0.0f};
    p->pivot = {0.5f, 0.0f};
    p->anchored_position = {0.0f, panel_top};
    // The camera keeps the screen down to the panel's bottom edge clear.
    const float safe_top = engine::safe_rect(screen, traits).y;
    // Read after the panel is moved above. A bottom edge at 1000, safe top at 100, ratio 3 and a
    // left margin of 12 give 312; a larger top margin wins.
    area.margins.y = std::max(margins.y, (p->screen_rect().max.y - safe_top) / ratio + margins.x);
  }
  if (c) c->play_area = area;
}
