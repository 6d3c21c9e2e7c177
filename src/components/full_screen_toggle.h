// The heads-up full-screen control: a round button beside the money pill
// with the usual marks, corners pointing out (go full screen) or in (leave
// it). Its "ToggleFullScreen" operation asks the display
// (platform/core/display.h) for the other way than its marks show, and the
// marks follow the display every frame. Where the display cannot switch the
// control is drawn as nothing but still takes its taps, so a run plays the
// same everywhere: a recording made in a phone's browser replays headless to
// the same scene. Only graphics are switched on and off, never objects, so
// the scene's hash stays the same too.
#pragma once

#include <glm/vec4.hpp>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"

class FullScreenToggle : public engine::Component {
 public:
  engine::Ref<engine::GameObject> enter_marks;  // corners out
  engine::Ref<engine::GameObject> leave_marks;  // corners in

  FullScreenToggle();
  void ToggleFullScreen();
  // What the marks say: true when they offer to leave full screen.
  bool shows_full_screen() const { return shown_full_screen_; }
  bool shown() const { return shown_; }

 private:
  void awake() override;
  void update() override { show(); }  // before each frame is drawn, the first included
  void show();

  bool shown_full_screen_ = false;  // what the marks say, which the player's tap answers
  bool shown_ = true;
  bool drawn_ = false;  // the marks and background have been set at least once
  glm::vec4 background_color_{1.0f};
};
