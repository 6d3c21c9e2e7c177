// What the player's screen is besides its size in pixels: how many device
// pixels make one CSS pixel, where a notch or rounded corners cut into it,
// and whether the player's system asks for less motion. The page and the
// window set them; headless runs and screenshots keep the defaults (a
// screenshot of W x H counts as W x H CSS px with no cutout).
#pragma once

#include <glm/common.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace engine {

struct ScreenTraits {
  float pixel_ratio = 1.0f;  // device pixels per CSS pixel
  // The insets of the safe area, in device pixels from the left, top, right
  // and bottom edges.
  glm::vec4 safe_insets{0.0f};
  bool reduced_motion = false;

  bool operator==(const ScreenTraits&) const = default;
};

// The safe area of a screen of this size, in device pixels: min (top left)
// and max (bottom right), never inside out.
inline glm::vec4 safe_rect(glm::ivec2 screen, const ScreenTraits& traits) {
  const glm::vec2 size(screen);
  const glm::vec4 in = glm::max(traits.safe_insets, glm::vec4(0.0f));
  const glm::vec2 lo = glm::min(glm::vec2(in.x, in.y), size);
  const glm::vec2 hi = glm::max(lo, size - glm::vec2(in.z, in.w));
  return {lo, hi};
}

}  // namespace engine
