#include "platform/ui/ui_input.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/ui/canvas.h"

namespace engine {
namespace {

// Depth-first from a canvas's object: parents before children, siblings in
// order. A nested canvas is a group of its own and is skipped here.
void collect(const GameObject& object, const Canvas& canvas, std::vector<Graphic*>& out) {
  if (!object.active_self()) return;
  if (&object != &canvas.game_object() && object.get<Canvas>()) return;
  for (Graphic* g : object.get_all<Graphic>()) {
    if (g->enabled()) out.push_back(g);
  }
  for (Transform* child : object.transform().children()) collect(child->game_object(), canvas, out);
}

// The button a press or release at this point goes to: the one on the
// topmost element or its parents.
Button* button_at(Engine& engine, glm::vec2 screen) {
  const auto hits = ui_elements_at(engine, screen);
  if (hits.empty()) return nullptr;
  Button* button = hits.front()->get_in_parent<Button>();
  return button && button->is_active_and_enabled() ? button : nullptr;
}

}  // namespace

std::vector<Graphic*> graphics_in_draw_order(Engine& engine) {
  std::vector<Canvas*> canvases;
  for (Canvas* c : engine.find_all<Canvas>()) {
    if (c->is_active_and_enabled()) canvases.push_back(c);
  }
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sort_order < b->sort_order; });
  std::vector<Graphic*> out;
  for (const Canvas* c : canvases) collect(c->game_object(), *c, out);
  return out;
}

std::vector<GameObject*> ui_elements_at(Engine& engine, glm::vec2 screen) {
  const auto graphics = graphics_in_draw_order(engine);
  std::vector<GameObject*> out;
  for (auto it = graphics.rbegin(); it != graphics.rend(); ++it) {
    const Graphic& g = **it;
    if (!g.raycast_target || !ui_screen_rect(g.game_object()).contains(screen)) continue;
    // One entry per object, even with two graphics on it.
    if (std::find(out.begin(), out.end(), &g.game_object()) == out.end()) out.push_back(&g.game_object());
  }
  return out;
}

bool pointer_over_ui(Engine& engine) { return !ui_elements_at(engine, engine.pointer().position()).empty(); }

void UiInput::step(Engine& engine, float) {
  const Pointer& pointer = engine.pointer();
  // The press lands where this frame's path starts; the pointer may have moved on since.
  if (pointer.pressed()) pressed_ = button_at(engine, pointer.path().empty() ? pointer.position() : pointer.path().front());
  if (pointer.released()) {
    Button* down = pressed_.get();
    pressed_ = nullptr;
    if (down && button_at(engine, pointer.position()) == down) down->click();
  }
}

}  // namespace engine
