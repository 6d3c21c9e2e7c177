// Layout of a screen UI element inside its parent's rect, in canvas units
// (the canvas scaler turns them into pixels). Origin top left, y down:
// anchor (0,0) is the parent's top-left corner, (1,1) its bottom-right.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/core/component.h"

namespace engine {

class GameObject;

struct Rect {
  glm::vec2 min{0.0f};  // top left
  glm::vec2 max{0.0f};  // bottom right
  glm::vec2 size() const { return max - min; }
  glm::vec2 center() const { return (min + max) * 0.5f; }
  bool contains(glm::vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

class RectTransform : public Component {
 public:
  glm::vec2 anchor_min{0.5f, 0.5f};
  glm::vec2 anchor_max{0.5f, 0.5f};
  glm::vec2 pivot{0.5f, 0.5f};
  glm::vec2 anchored_position{0.0f};  // pivot offset from the anchor point
  glm::vec2 size_delta{100.0f, 100.0f};  // size beyond the anchors' span

  // Places a fixed-size element at an anchor point (0..1 each way).
  RectTransform& place(glm::vec2 anchor, glm::vec2 position, glm::vec2 size, glm::vec2 pivot_point = {0.5f, 0.5f}) {
    anchor_min = anchor_max = anchor;
    anchored_position = position;
    size_delta = size;
    pivot = pivot_point;
    return *this;
  }
  // Stretches over the parent with margins (left, top, right, bottom).
  RectTransform& stretch(glm::vec4 margins = glm::vec4(0.0f)) {
    anchor_min = {0, 0};
    anchor_max = {1, 1};
    pivot = {0.5f, 0.5f};
    anchored_position = {(margins.x - margins.z) * 0.5f, (margins.y - margins.w) * 0.5f};
    size_delta = {-(margins.x + margins.z), -(margins.y + margins.w)};
    return *this;
  }

  // The rect in canvas units, given the parent's rect.
  Rect rect_in(const Rect& parent) const;
  // The rect on screen in pixels (through the parents and the canvas scaler).
  Rect screen_rect() const;
};

// The screen rect of a UI object in pixels: its RectTransform's, or (for an
// object without one) its parent's, up to its canvas (the whole screen).
Rect ui_screen_rect(const GameObject& object);

}  // namespace engine
