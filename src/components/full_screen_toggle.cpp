#include "components/full_screen_toggle.h"

#include "platform/core/engine.h"

FullScreenToggle::FullScreenToggle() { bind("ToggleFullScreen", [this] { ToggleFullScreen(); }); }

void FullScreenToggle::awake() {
  if (auto* background = game_object().get<engine::Image>()) background_color_ = background->color;
  show();
}

void FullScreenToggle::ToggleFullScreen() {
  engine::Display& display = engine().display();
  if (display.can_switch()) display.set_full_screen(!shown_full_screen_);
}

void FullScreenToggle::show() {
  const engine::Display& display = engine().display();
  const bool visible = display.can_switch();
  shown_full_screen_ = display.full_screen();
  // The background stays, see-through, to take the taps.
  if (auto* background = game_object().get<engine::Image>()) background->color = visible ? background_color_ : glm::vec4(0.0f);
  if (engine::Text* text = caption.get()) {
    text->set_enabled(visible);  // text takes no taps: it can go
    text->text = shown_full_screen_ ? kLeaveCaption : kEnterCaption;
  }
}
