/*
 * Works out where UI elements sit on screen and runs a button's bound operations. Layout is done
 * in canvas units: a canvas supplies the outer rect and the scale, each RectTransform derives its
 * rect from its parent's, and only the final rect is multiplied into pixels. Nothing is cached, so
 * a change of screen size or anchors shows in the next query.
 */
#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/same_math.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_input.h"

namespace engine {

float CanvasScaler::scale_factor(glm::ivec2 screen, float pixel_ratio) const {
  if (mode == Mode::ConstantPhysicalSize) {
    float scale = css_px_per_unit * std::max(pixel_ratio, 0.01f);
    // With a scale of 2, a screen 300 pixels wide and a minimum canvas width of 400, the scale
    // drops to 0.75 so that all 400 units fit.
    if (min_canvas.x > 0.0f && screen.x > 0) scale = std::min(scale, static_cast<float>(screen.x) / min_canvas.x);
    if (min_canvas.y > 0.0f && screen.y > 0) scale = std::min(scale, static_cast<float>(screen.y) / min_canvas.y);
    // Canvas::size() and area() divide by this, so it must stay above zero.
    return std::max(scale, 1e-4f);
  }
  if (reference_resolution.x <= 0 || reference_resolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1.0f;
  if (mode == Mode::Expand) {
    return std::min(static_cast<float>(screen.x) / reference_resolution.x,
                    static_cast<float>(screen.y) / reference_resolution.y);
  }
  const float log_w = same_log2(static_cast<float>(screen.x) / reference_resolution.x);
  const float log_h = same_log2(static_cast<float>(screen.y) / reference_resolution.y);
  // Blending logarithms makes opposite ratios cancel: width 2 and height 0.5 at match 0.5 give
  // logs 1 and -1, so a scale of 1, where a plain average would give 1.25.
  return same_exp2(log_w + (log_h - log_w) * match_width_or_height);
}

float Canvas::scale_factor() const {
  if (auto* scaler = game_object().get<CanvasScaler>()) {
    return scaler->scale_factor(engine().screen_size(), engine().screen_traits().pixel_ratio);
  }
  return 1.0f;
}

void Canvas::on_enable() { engine().service<UiInput>().add(*this); }

void Canvas::on_disable() {
  if (auto* input = engine().find_service<UiInput>()) input->remove(*this);
}

glm::vec2 Canvas::size() const { return glm::vec2(engine().screen_size()) / scale_factor(); }

Rect Canvas::area() const {
  if (!inside_safe_area) return {{0.0f, 0.0f}, size()};
  const glm::vec4 safe = safe_rect(engine().screen_size(), engine().screen_traits());
  const float scale = scale_factor();
  return {glm::vec2(safe.x, safe.y) / scale, glm::vec2(safe.z, safe.w) / scale};
}

Rect RectTransform::rect_in(const Rect& parent) const {
  const glm::vec2 ps = parent.size();
  const glm::vec2 a_min = parent.min + ps * anchor_min;
  const glm::vec2 a_max = parent.min + ps * anchor_max;
  const glm::vec2 size = (a_max - a_min) + size_delta;
  // Example across a parent 800 wide, stretched with margins 10 left and 30 right: size is 800 -
  // 40 = 760, the pivot lands at 400 - 10 = 390, and the rect runs from 10 to 770.
  const glm::vec2 anchor_ref = a_min + (a_max - a_min) * pivot;
  const glm::vec2 pivot_pos = anchor_ref + anchored_position;
  Rect r;
  r.min = pivot_pos - size * pivot;
  r.max = r.min + size;
  return r;
}

Rect RectTransform::screen_rect() const { return ui_screen_rect(game_object()); }

Rect ui_screen_rect(const GameObject& object) {
  // Walk up to the canvas, then lay out down again in canvas units.
  std::vector<const RectTransform*> chain;
  const Canvas* canvas = nullptr;
  for (const Transform* t = &object.transform(); t; t = t->parent()) {
    GameObject& o = t->game_object();
    if (auto* c = o.get<Canvas>()) {
      canvas = c;
      break;
    }
    // An object without a RectTransform adds no step, so its children are laid out in the rect of
    // the next ancestor that has one. The canvas's own RectTransform is never used, as the loop
    // stops first.
    if (auto* r = o.get<RectTransform>()) chain.push_back(r);
  }
  const float scale = canvas ? canvas->scale_factor() : 1.0f;
  Rect rect = canvas ? canvas->area() : Rect{{0, 0}, glm::vec2(object.engine().screen_size())};
  // The chain was gathered from the inside out; each rect needs its parent's, so it is applied in
  // reverse.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) rect = (*it)->rect_in(rect);
  return {rect.min * scale, rect.max * scale};
}

Button& Button::bind_click(GameObject& target, std::string operation, Value argument) {
  on_click.push_back({Ref<GameObject>(target), std::move(operation), std::move(argument)});
  return *this;
}

void Button::click() {
  if (!interactable) return;
  auto bindings = on_click;  // a call may change the list or load a scene
  for (auto& b : bindings) {
    if (GameObject* target = b.target.get()) target->call(b.operation, b.argument);
  }
}

}  // namespace engine
