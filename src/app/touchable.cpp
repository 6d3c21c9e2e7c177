#include "app/touchable.h"

#include "components/press_cap.h"
#include "components/selectable_cash_controller.h"
#include "frame/game_layers.h"
#include "levels/security/bank_lock.h"
#include "levels/security/bank_robbery.h"
#include "platform/core/engine.h"
#include "platform/physics/pointer_ray.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_input.h"

namespace bankday {

bool touchable_at_pointer(engine::Engine& e) {
  if (const engine::Button* button = engine::button_at(e, e.pointer().position())) return button->interactable;
  if (engine::pointer_over_ui(e)) return false;  // a panel or a label over the scene
  using namespace game_layers;
  if (auto hit = engine::pointer_raycast(e, engine::LayerMask::of({Keypad}))) {
    const PressCap* key = hit->game_object->get<PressCap>();
    return key && key->Interactable;
  }
  if (engine::pointer_raycast(e, engine::LayerMask::of({Banknote, CounterButton, CounterBasket}))) return true;
  if (auto hit = engine::pointer_raycast(e, engine::LayerMask::of({VaultLock}))) {
    if (hit->game_object->get<GearInput>()) return true;
    const BankLock_GameManager* lock = e.find_first<BankLock_GameManager>();
    return lock && lock->passedDigitGears;  // the door, once it glows
  }
  if (auto hit = engine::pointer_raycast(e, engine::LayerMask::default_layers())) {
    const engine::GameObject* object = hit->game_object;
    return object->get_in_parent<Tollbrook::SelectableCashController>() || object->get_in_parent<DynamicButton>();
  }
  return false;
}

}  // namespace bankday
