// Places a screen element one way on a wide canvas and another on a narrow
// one (a phone held upright), and keeps it inside the canvas's width: the
// heads-up display's second row, the start card that shrinks to the screen.
// Sizes stay in canvas units, so what the finger touches keeps its size.
#pragma once

#include <glm/vec2.hpp>
#include <optional>

#include "platform/core/component.h"

class NarrowPlacement : public engine::Component {
 public:
  struct Place {
    glm::vec2 anchor{0.5f};
    glm::vec2 position{0.0f};
    glm::vec2 size{0.0f};
  };
  // Below this canvas width (canvas units) the element takes `narrow`.
  float narrow_below = 0.0f;
  std::optional<Place> narrow;
  // Never wider than its parent less this on each side; negative: any width.
  float side_margin = -1.0f;

  // Applies the placement for the canvas as it is now.
  void place();

 protected:
  void on_enable() override { place(); }  // shown in its place from its first frame
  void start() override { place(); }
  void update() override { place(); }

 private:
  std::optional<Place> built_;
};
