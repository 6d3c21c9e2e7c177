/*
 * Keeps the control's two sets of marks in step with the display. show() compares the display with
 * what was last drawn and touches the graphics only on a change; a tap acts on that drawn state.
 */
#include "components/full_screen_toggle.h"

#include "platform/core/engine.h"
#include "platform/ui/graphic.h"

namespace {
void show_marks(const engine::Ref<engine::GameObject>& marks, bool on) {
  if (engine::GameObject* o = marks.get()) {
    for (engine::Image* mark : o->get_all_in_children<engine::Image>()) mark->set_enabled(on);
  }
}
}  // namespace

FullScreenToggle::FullScreenToggle() { bind("ToggleFullScreen", [this] { ToggleFullScreen(); }); }

void FullScreenToggle::awake() {
  // Kept before show() can overwrite it with the see-through colour.
  if (auto* background = game_object().get<engine::Image>()) background_color_ = background->color;
}

void FullScreenToggle::ToggleFullScreen() {
  engine::Display& display = engine().display();
  if (display.can_switch()) display.set_full_screen(!shown_full_screen_);
}

void FullScreenToggle::show() {
  const engine::Display& display = engine().display();
  const bool can_switch = display.can_switch(), full_screen = display.full_screen();
  // drawn_ forces the first pass: a switchable display in a window matches the fields' starting
  // values, and the marks would otherwise never be set.
  if (drawn_ && can_switch == shown_ && full_screen == shown_full_screen_) return;  // as drawn already
  drawn_ = true;
  shown_ = can_switch;
  shown_full_screen_ = full_screen;
  // The background stays, see-through, to take the taps.
  if (auto* background = game_object().get<engine::Image>()) background->color = shown_ ? background_color_ : glm::vec4(0.0f);
  show_marks(enter_marks, shown_ && !shown_full_screen_);
  show_marks(leave_marks, shown_ && shown_full_screen_);
}
