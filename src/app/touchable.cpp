/*
 * Decides what a tap would act on by casting the pointer's ray at one group of layers after
 * another: keypad, notes and counter, vault lock, then the default layers. The first group that is
 * hit settles the answer, even when something in a later group lies nearer. PressFeedback runs the
 * same search each frame, so what it lights or squashes is what the search names.
 */
#include "app/touchable.h"

#include "components/press_cap.h"
#include "components/selectable_cash_controller.h"
#include "frame/game_layers.h"
#include "levels/security/bank_lock.h"
#include "levels/security/bank_robbery.h"
#include "platform/core/engine.h"
#include "platform/physics/physics.h"
#include "platform/physics/pointer_ray.h"
#include "platform/render/idle_motion.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_input.h"

namespace bankday {

engine::GameObject* touchable_object_at_pointer(engine::Engine& e) {
  if (engine::pointer_over_ui(e)) return nullptr;  // a panel, a label or a button over the scene
  using namespace game_layers;
  if (auto hit = engine::pointer_raycast(e, engine::LayerMask::of({Keypad}))) {
    const PressCap* key = hit->game_object->get<PressCap>();
    // A key that cannot be used ends the search with null, so nothing behind the keypad is offered
    // in its place.
    return key && key->Interactable ? hit->game_object : nullptr;
  }
  if (auto hit = engine::pointer_raycast(e, engine::LayerMask::of({Banknote, CounterButton, CounterBasket}))) {
    return hit->game_object;
  }
  if (auto hit = engine::pointer_raycast(e, engine::LayerMask::of({VaultLock}))) {
    if (hit->game_object->get<GearInput>()) return hit->game_object;
    const BankLock_GameManager* lock = e.find_first<BankLock_GameManager>();
    if (lock && lock->arrow_for_drum(*hit)) return hit->game_object;  // a drum turns like its arrows
    return lock && lock->passedDigitGears ? hit->game_object : nullptr;  // the door, once it glows
  }
  if (auto hit = engine::pointer_raycast(e, engine::LayerMask::default_layers())) {
    const engine::GameObject* object = hit->game_object;
    // The ray may hit a child's collider; the object returned is the one that carries the
    // controller.
    if (const auto* note = object->get_in_parent<Tollbrook::SelectableCashController>()) return &note->game_object();
    if (const auto* button = object->get_in_parent<DynamicButton>()) return &button->game_object();
  }
  return nullptr;
}

bool touchable_at_pointer(engine::Engine& e) {
  // A button under the pointer decides alone: a disabled one gives false whatever the scene holds
  // behind it.
  if (const engine::Button* button = engine::button_at(e, e.pointer().position())) return button->interactable;
  return touchable_object_at_pointer(e) != nullptr;
}

void PressFeedback::step(engine::Engine& e, float) {
  // Last frame's lighting is undone before any of the returns below, or an object would stay
  // bright after the pointer left it.
  for (const auto& renderer : lit_) {
    if (renderer) renderer->brighten = 0.0f;
  }
  lit_.clear();
  const engine::Pointer& pointer = e.pointer();
  // A scene with nothing to touch has no physics: none is made for it here.
  if (!(pointer.hovering() || pointer.pressed()) || !e.find_service<engine::Physics>()) return;
  engine::GameObject* target = touchable_object_at_pointer(e);
  if (!target) return;
  // Squashing comes before the hover test, so a finger's press gets it too.
  if (pointer.pressed()) engine::squash(*target, e.time());
  if (!pointer.hovering()) return;
  for (engine::MeshRenderer* renderer : target->get_all_in_children<engine::MeshRenderer>()) {
    renderer->brighten = kBrighten;
    lit_.emplace_back(renderer);
  }
}

}  // namespace bankday
