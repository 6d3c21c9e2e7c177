/*
 * Builds the list of drawn graphics back to front and answers pointer and key input from that same
 * list, so what looks topmost is also what gets hit. Canvases register themselves while enabled;
 * each query sorts the live ones, walks their objects and scans the result from the end. The
 * per-frame step turns a confirm key, or a press and release on one button, into a click.
 */
#include "platform/ui/ui_input.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/ui/canvas.h"

namespace engine {
namespace {

// Depth-first from a canvas's object: parents before children, siblings in
// order, laying out each rect inside its parent's on the way down. A nested
// canvas is a group of its own and is skipped here.
void collect(const GameObject& object, const Canvas& canvas, float scale, Rect parent, std::vector<UiDrawItem>& out) {
  // An inactive object hides its whole subtree. Checking only its own flag is enough, because the
  // walk comes down from a canvas already known to be active.
  if (!object.active_self()) return;
  const bool is_root = &object == &canvas.game_object();
  if (!is_root && object.get<Canvas>()) return;
  // The root fills the canvas area whatever RectTransform it carries, which agrees with
  // ui_screen_rect().
  const RectTransform* layout = is_root ? nullptr : object.get<RectTransform>();
  const Rect rect = layout ? layout->rect_in(parent) : parent;
  for (Graphic* g : object.get_all<Graphic>()) {
    if (g->enabled()) out.push_back({g, {rect.min * scale, rect.max * scale}, &canvas});
  }
  for (Transform* child : object.transform().children()) collect(child->game_object(), canvas, scale, rect, out);
}

// The button Enter or Space presses: the topmost confirm_key button that a
// tap at its centre would reach.
Button* confirm_button(Engine& engine) {
  const std::vector<UiDrawItem> items = ui_draw_list(engine);
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    Button* button = it->graphic->game_object().get<Button>();
    if (!button || !button->confirm_key || !button->interactable || !button->is_active_and_enabled()) continue;
    // The hit test rejects a button covered at its centre, for example by a dialog's panel, and
    // the search goes on to the next candidate.
    if (button_at(engine, it->rect.center()) == button) return button;
  }
  return nullptr;
}

}  // namespace

std::vector<UiDrawItem> ui_draw_list(Engine& engine) {
  const UiInput* input = engine.find_service<UiInput>();
  if (!input) return {};
  std::vector<Canvas*> canvases;
  for (Canvas* c : input->canvases()) {
    if (c->is_active_and_enabled()) canvases.push_back(c);
  }
  // Lower sort_order comes first and so is drawn underneath; scene order settles ties.
  std::sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
    if (a->sort_order != b->sort_order) return a->sort_order < b->sort_order;
    return a->game_object().scene_order() < b->game_object().scene_order();
  });
  std::vector<UiDrawItem> out;
  for (const Canvas* c : canvases) collect(c->game_object(), *c, c->scale_factor(), c->area(), out);
  return out;
}

std::vector<Graphic*> graphics_in_draw_order(Engine& engine) {
  std::vector<Graphic*> out;
  for (const UiDrawItem& item : ui_draw_list(engine)) out.push_back(item.graphic);
  return out;
}

std::vector<GameObject*> ui_elements_at(Engine& engine, glm::vec2 screen) {
  return ui_elements_at(ui_draw_list(engine), screen);
}

std::vector<GameObject*> ui_elements_at(const std::vector<UiDrawItem>& items, glm::vec2 screen) {
  std::vector<GameObject*> out;
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    if (!it->graphic->raycast_target || !it->rect.contains(screen)) continue;
    GameObject* object = &it->graphic->game_object();
    // One entry per object, even with two graphics on it.
    if (std::find(out.begin(), out.end(), object) == out.end()) out.push_back(object);
  }
  return out;
}

Button* button_at(Engine& engine, glm::vec2 screen) {
  const auto hits = ui_elements_at(engine, screen);
  if (hits.empty()) return nullptr;
  // Only the frontmost hit is asked, so a raycast target that belongs to no button blocks the
  // buttons beneath it.
  Button* button = hits.front()->get_in_parent<Button>();
  // A button that is not interactable is still returned and still covers what lies below; click()
  // is where it is refused.
  return button && button->is_active_and_enabled() ? button : nullptr;
}

bool pointer_over_ui(Engine& engine) { return !ui_elements_at(engine, engine.pointer().position()).empty(); }

void UiInput::add(Canvas& canvas) {
  for (const Ref<Canvas>& c : canvases_) {
    if (c.get() == &canvas) return;
  }
  canvases_.emplace_back(canvas);
}

void UiInput::remove(Canvas& canvas) {
  // Refs whose canvas has died are dropped in the same pass.
  std::erase_if(canvases_, [&](const Ref<Canvas>& c) { return !c || c.get() == &canvas; });
}

std::vector<Canvas*> UiInput::canvases() const {
  std::vector<Canvas*> out;
  for (const Ref<Canvas>& c : canvases_) {
    if (Canvas* live = c.get()) out.push_back(live);
  }
  return out;
}

void UiInput::step(Engine& engine, float) {
  Keyboard& keyboard = engine.keyboard();
  if (keyboard.key() == KeyCode::Enter || keyboard.key() == KeyCode::Space) {
    if (Button* button = confirm_button(engine)) {
      keyboard.take_confirm();
      button->click();
    }
  }
  const Pointer& pointer = engine.pointer();
  // The press lands where this frame's path starts; the pointer may have moved on since.
  if (pointer.pressed()) pressed_ = button_at(engine, pointer.path().empty() ? pointer.position() : pointer.path().front());
  // Handled after the press, so a quick tap with both in one frame still clicks.
  if (pointer.released()) {
    Button* down = pressed_.get();
    // Cleared on every release, even one that misses, and before click() runs, so an old press
    // cannot pair with a later release.
    pressed_ = nullptr;
    // Sliding off the button before letting go cancels the tap; sliding back on restores it.
    if (down && button_at(engine, pointer.position()) == down) down->click();
  }
}

}  // namespace engine
