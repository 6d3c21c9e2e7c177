// Screen UI and the pointer: the order canvases and their graphics draw in,
// the list of UI elements under a screen point (topmost first), taps on
// buttons, and whether the pointer is over UI. Canvases create the UiInput
// service when they are enabled; it runs in the Physics phase, before updates.
//
// Order: canvases by sort_order (equal ones in scene order), and inside a
// canvas the hierarchy depth-first, so children draw over their parent and
// later siblings over earlier ones. The topmost element is the last drawn.
#pragma once

#include <glm/vec2.hpp>
#include <vector>

#include "platform/core/ref.h"
#include "platform/core/service.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

namespace engine {

class Canvas;
class Engine;
class GameObject;

// One graphic to draw, with its screen rect in pixels and its canvas (whose
// scale factor turns canvas units such as font sizes into pixels).
struct UiDrawItem {
  Graphic* graphic = nullptr;
  Rect rect;
  const Canvas* canvas = nullptr;
};

// Active, enabled graphics of active canvases, bottom first: the order to draw.
std::vector<UiDrawItem> ui_draw_list(Engine& engine);
std::vector<Graphic*> graphics_in_draw_order(Engine& engine);

// Objects of the active raycast-target graphics whose screen rect holds the
// point (pixels, origin top left), topmost first.
std::vector<GameObject*> ui_elements_at(Engine& engine, glm::vec2 screen);
// The same against a draw list made once, for many points in one frame.
std::vector<GameObject*> ui_elements_at(const std::vector<UiDrawItem>& items, glm::vec2 screen);

// The button a press or release at this point goes to: the one on the
// topmost element or its parents (active and enabled), or null.
Button* button_at(Engine& engine, glm::vec2 screen);

// True when a raycast target lies under the pointer's position now.
bool pointer_over_ui(Engine& engine);

// A tap: the pointer pressed over a button's graphic (the topmost element,
// whose object or a parent holds the Button) and released over the same
// button clicks it once. Enter or Space clicks the topmost confirm_key button
// that a tap at its centre would click, and takes the key.
//
// It also keeps the canvases that are active and enabled, so the draw list
// and the hit tests find them without a search through every object.
class UiInput : public Service {
 public:
  Phase phase() const override { return Phase::Physics; }
  void step(Engine& engine, float dt) override;
  void on_scene_unloaded() override {
    pressed_ = nullptr;
    canvases_.clear();
  }

  Button* pressed_button() const { return pressed_.get(); }  // between press and release

  void add(Canvas& canvas);
  void remove(Canvas& canvas);
  // The live canvases, in the order they joined.
  std::vector<Canvas*> canvases() const;

 private:
  Ref<Button> pressed_;
  std::vector<Ref<Canvas>> canvases_;
};

}  // namespace engine
