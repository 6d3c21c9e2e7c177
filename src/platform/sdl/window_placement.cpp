/*
 * Turns the window's last size, place and full screen into integer settings and back, and does the
 * geometry for opening it. Loading checks only the numbers themselves. Whether they suit the
 * present display is left to the two free functions, which keep no state and take the display's
 * measurements from the caller.
 */
#include "platform/sdl/window_placement.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>

#include "platform/store/store.h"

namespace engine {
namespace {

constexpr const char* kWidth = "window_width";
constexpr const char* kHeight = "window_height";
constexpr const char* kX = "window_x";
constexpr const char* kY = "window_y";
constexpr const char* kFullScreen = "window_full_screen";
constexpr int kFar = 1 << 20;  // a kept place beyond this is nonsense

}  // namespace

std::optional<WindowPlacement> WindowPlacement::load(const Store& settings) {
  if (!settings.has_key(kWidth) || !settings.has_key(kHeight)) return std::nullopt;
  WindowPlacement p;
  // Clamped because the stored numbers may be anything: a width of 100 comes back as 390.
  p.size = glm::clamp(glm::ivec2(settings.get_int(kWidth), settings.get_int(kHeight)), kMinimum, glm::ivec2(16384));
  if (settings.has_key(kX) && settings.has_key(kY)) {
    const glm::ivec2 at(settings.get_int(kX), settings.get_int(kY));
    if (std::abs(at.x) < kFar && std::abs(at.y) < kFar) p.position = at;
  }
  p.full_screen = settings.get_int(kFullScreen) != 0;
  return p;
}

void WindowPlacement::save(Store& settings) const {
  settings.set_int(kWidth, size.x);
  settings.set_int(kHeight, size.y);
  if (position) {
    settings.set_int(kX, position->x);
    settings.set_int(kY, position->y);
  } else {
    // Without this, an older place would come back at the next load.
    settings.delete_key(kX);
    settings.delete_key(kY);
  }
  settings.set_int(kFullScreen, full_screen ? 1 : 0);
  settings.save();
}

glm::ivec2 fit_window_size(glm::ivec2 wanted, glm::ivec2 usable) {
  // Keeps the divisions below from dividing by zero.
  wanted = glm::max(wanted, glm::ivec2(1));
  const glm::vec2 room = glm::vec2(usable) * WindowPlacement::kFill;
  // The tighter side decides, and 1 forbids enlarging: 1280x720 in a usable 800x600 has room for
  // 720x540, so the scale is 0.5625 and gives 720x405.
  const float scale = std::min({1.0f, room.x / static_cast<float>(wanted.x), room.y / static_cast<float>(wanted.y)});
  const glm::ivec2 fitted(static_cast<int>(std::floor(static_cast<float>(wanted.x) * scale)),
                          static_cast<int>(std::floor(static_cast<float>(wanted.y) * scale)));
  // The minimum comes last, so on a small display it outweighs both shape and room.
  return glm::max(fitted, WindowPlacement::kMinimum);
}

bool title_bar_on_display(glm::ivec2 position, glm::ivec2 size, glm::ivec2 display_min, glm::ivec2 display_max) {
  // The middle of the window's top edge, where the title bar is grabbed.
  const glm::ivec2 grab(position.x + size.x / 2, position.y + 8);
  // The far edges are exclusive, so a point on the border of two adjoining displays counts for one
  // only.
  return grab.x >= display_min.x && grab.x < display_max.x && grab.y >= display_min.y && grab.y < display_max.y;
}

}  // namespace engine
