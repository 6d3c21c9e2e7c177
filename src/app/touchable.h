// What a tap at the pointer would press: a screen button that takes taps, a
// key, a note, an arrow, an alarm button... The desktop window shows a hand
// cursor over it, and PressFeedback answers the mouse over it and the press
// on it.
#pragma once

#include <vector>

#include "platform/core/ref.h"
#include "platform/core/service.h"

namespace engine {
class Engine;
class GameObject;
class MeshRenderer;
}  // namespace engine

namespace bankday {

bool touchable_at_pointer(engine::Engine& engine);

// The thing in the 3D scene a tap at the pointer would press (a usable key,
// a note, the counter's button or a basket, a vault arrow, the door once it
// glows, a drive-through note, an alarm button), or null: also where screen
// UI lies under the pointer.
engine::GameObject* touchable_object_at_pointer(engine::Engine& engine);

// Drawn-only answers to the pointer, before the frame's updates (so they see
// what the press will act on): with a mouse hovering (never a finger) the
// thing a click would press is drawn a little brighter, as the kit's
// buttons are; the frame a press lands on it, it squashes if it was made to
// (kit::squash_on_press). A key typed on a keypad squashes where the level
// takes it (PressCap::typed).
class PressFeedback : public engine::Service {
 public:
  static constexpr float kBrighten = 0.18f;
  engine::Phase phase() const override { return engine::Phase::Physics; }
  void step(engine::Engine& engine, float dt) override;
  void on_scene_unloaded() override { lit_.clear(); }

 private:
  std::vector<engine::Ref<engine::MeshRenderer>> lit_;
};

}  // namespace bankday
