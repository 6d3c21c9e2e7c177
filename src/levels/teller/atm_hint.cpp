/*
 * Derives the keypad hint and the digit slots' colours from the ATM level's state, keeping no
 * progress of its own. target() picks the key to point at when asked, while update() repaints both
 * screens' slots; both take a bright Enter key as the sign that the typed code is right.
 */
#include "levels/teller/atm_hint.h"

#include "components/press_cap.h"
#include "platform/core/engine.h"

namespace {

bool shown(const engine::Ref<engine::GameObject>& o) { return o && o->active_in_hierarchy(); }

bool enter_bright(const ATM_GameManager& atm) {
  const engine::GameObject* key = atm.Enter_keyCap.get();
  const PressCap* cap = key ? key->get<PressCap>() : nullptr;
  return cap && cap->Interactable;
}

// An empty slot's "_" and the "*" written once the PIN is taken both fail this test, so neither
// counts as typed.
bool all_typed(const std::vector<engine::Ref<engine::TextMesh>>& slots) {
  if (slots.empty()) return false;
  for (const auto& slot : slots) {
    const engine::TextMesh* t = slot.get();
    if (!t || t->text.size() != 1 || t->text[0] < '0' || t->text[0] > '9') return false;
  }
  return true;
}

void colour(const std::vector<engine::Ref<engine::TextMesh>>& slots, glm::vec4 c) {
  for (const auto& slot : slots) {
    if (engine::TextMesh* t = slot.get()) t->color = c;
  }
}

}  // namespace

engine::GameObject* AtmHint::target() const {
  const ATM_GameManager* atm = manager.get();
  if (!atm || atm->level_finished()) return nullptr;
  auto digit_key = [this](int digit) -> engine::GameObject* {
    return digit >= 0 && digit < static_cast<int>(digitKeys.size()) ? digitKeys[static_cast<size_t>(digit)].get()
                                                                    : nullptr;
  };
  if (shown(atm->Screen1) && !atm->passedPinCode && atm->arr_pinCode.size() == 4) {
    if (enter_bright(*atm)) return atm->Enter_keyCap.get();
    if (atm->slotIndex == 0 && !all_typed(atm->arr_pinSlots)) return digit_key(atm->arr_pinCode[0]);
  }
  if (shown(atm->Screen2) && atm->arr_pinCode2.size() == 3) {
    if (enter_bright(*atm)) return atm->Enter_keyCap.get();
    // The amount is held as characters, unlike the PIN's ints, so '7' - '0' gives index 7.
    if (atm->slotIndex == 0) return digit_key(atm->arr_pinCode2[0] - '0');
  }
  return nullptr;
}

void AtmHint::update() {
  const ATM_GameManager* atm = manager.get();
  if (!atm) return;

  // With PIN 4271, typing 4272 fills every slot while Enter stays dark, so the slots turn red; Esc
  // writes "_" back and they return to slot_colour.
  const bool pin_wrong = shown(atm->Screen1) && !atm->passedPinCode && all_typed(atm->arr_pinSlots) && !enter_bright(*atm);
  colour(atm->arr_pinSlots, pin_wrong ? wrong_colour : slot_colour);
  const bool amount_wrong = shown(atm->Screen2) && all_typed(atm->arr_pinSlots2) && !enter_bright(*atm);
  colour(atm->arr_pinSlots2, amount_wrong ? wrong_colour : slot_colour);
}
