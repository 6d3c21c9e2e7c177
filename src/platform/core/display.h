// Whether the game fills the screen or sits in a window, where the platform
// lets the game choose: a desktop window, a browser page. The base class is
// what headless runs and screenshots have: a screen that cannot switch.
#pragma once

namespace engine {

class Display {
 public:
  virtual ~Display() = default;
  // False where nothing can switch (headless, a screenshot, an installed web
  // app the system already opened full screen).
  virtual bool can_switch() const { return false; }
  virtual bool full_screen() const { return false; }
  // Asks to fill the screen or to leave it. The platform may take a moment
  // (a browser answers on a later frame) or refuse; full_screen() says how it
  // stands.
  virtual void set_full_screen(bool) {}
};

}  // namespace engine
