// Where the game's window opens: the size asked for, made to fit the
// display's usable area (inside its panels and docks, with room for the
// title bar), never smaller than the game stays readable at; and, for the
// player's own game, the size, place and full screen of the last launch,
// kept in the settings store.
#pragma once

#include <glm/vec2.hpp>
#include <optional>

namespace engine {

class Store;

struct WindowPlacement {
  static constexpr glm::ivec2 kMinimum{390, 390};  // a phone's short side: the game reads at it either way
  static constexpr float kFill = 0.9f;             // of the usable area, at most, on a first launch

  glm::ivec2 size{1280, 720};
  std::optional<glm::ivec2> position;  // none: centred
  bool full_screen = false;

  // The settings' placement (the last launch's), or nothing when none was kept.
  static std::optional<WindowPlacement> load(const Store& settings);
  void save(Store& settings) const;
};

// `wanted` scaled down, keeping its shape, to fit kFill of the usable area
// (a size that fits is kept), and at least kMinimum.
glm::ivec2 fit_window_size(glm::ivec2 wanted, glm::ivec2 usable);

// Whether a window at `position` (top left) of `size` shows its title bar
// on a display whose area is `display_min`..`display_max`: a kept place on a
// display since unplugged is not.
bool title_bar_on_display(glm::ivec2 position, glm::ivec2 size, glm::ivec2 display_min, glm::ivec2 display_max);

}  // namespace engine
