// The heads-up full-screen control. Its "ToggleFullScreen" operation asks the
// display (platform/core/display.h) for the other way than its caption
// shows, and the caption follows the display every frame. Where the display
// cannot switch, the control is drawn as nothing but still takes its taps, so
// a run plays the same everywhere: a recording made in a phone's browser
// replays headless to the same scene.
#pragma once

#include <glm/vec4.hpp>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/ui/graphic.h"

class FullScreenToggle : public engine::Component {
 public:
  static constexpr const char* kEnterCaption = "FULL SCREEN";
  static constexpr const char* kLeaveCaption = "EXIT FULL SCREEN";

  engine::Ref<engine::Text> caption;

  FullScreenToggle();
  void ToggleFullScreen();

 private:
  void awake() override;
  void update() override { show(); }
  void show();

  bool shown_full_screen_ = false;  // what the caption says, which the player's tap answers
  glm::vec4 background_color_{1.0f};
};
