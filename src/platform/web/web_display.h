// The browser page as the game's display: full screen through the page's
// Fullscreen API (web_display.js), which also takes a phone full screen on
// the player's first tap.
#pragma once

#include <string>

#include "platform/core/display.h"

namespace engine::web {

class WebDisplay : public Display {
 public:
  explicit WebDisplay(const std::string& canvas_selector);
  bool can_switch() const override;
  bool full_screen() const override;
  void set_full_screen(bool on) override;
};

}  // namespace engine::web
