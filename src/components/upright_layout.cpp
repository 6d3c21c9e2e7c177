#include "components/upright_layout.h"

#include <algorithm>

#include "platform/core/engine.h"

void UprightLayout::start() {
  if (const engine::RectTransform* p = panel.get()) {
    built_anchor_ = p->anchor_min;
    built_pivot_ = p->pivot;
    built_position_ = p->anchored_position;
  }
  if (const engine::CanvasScaler* s = panel_scaler.get()) built_reference_ = s->reference_resolution;
  if (const engine::Camera* c = camera.get()) built_area_ = c->play_area;
  lay_out();
}

void UprightLayout::update() { lay_out(); }

void UprightLayout::lay_out() {
  const glm::ivec2 screen = engine().screen_size();
  upright_ = screen.x > 0 && screen.y > screen.x;
  engine::RectTransform* p = panel.get();
  engine::CanvasScaler* s = panel_scaler.get();
  engine::Camera* c = camera.get();
  if (!upright_) {
    if (p) {
      p->anchor_min = p->anchor_max = built_anchor_;
      p->pivot = built_pivot_;
      p->anchored_position = built_position_;
    }
    if (s) s->reference_resolution = built_reference_;
    if (c) c->play_area = built_area_;
    return;
  }
  engine::Camera::PlayArea area;
  area.min = glm::min(box_min, box_max);
  area.max = glm::max(box_min, box_max);
  area.margins = margins;
  if (p && s) {
    s->reference_resolution = {panel_canvas_width, built_reference_.y};
    p->anchor_min = p->anchor_max = {0.5f, 0.0f};
    p->pivot = {0.5f, 0.0f};
    p->anchored_position = {0.0f, panel_top};
    // The camera keeps the screen down to the panel's bottom edge clear.
    const float unit =
        std::min(static_cast<float>(screen.x) / area.reference.x, static_cast<float>(screen.y) / area.reference.y);
    area.margins.y = std::max(margins.y, p->screen_rect().max.y / unit + margins.x);
  }
  if (c) c->play_area = area;
}
