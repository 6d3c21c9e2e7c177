/*
 * Works out the login's hints afresh from the level's state, storing no progress of its own. Each
 * frame update recolours the typed digits and copies them to the pad. On request next_key names
 * the key to press, and next_key_object turns that name into a scene object, or null while the key
 * is hidden.
 */
#include "levels/security/login_hints.h"

#include "components/press_cap.h"
#include "platform/core/engine.h"

std::string LoginHints::next_key() const {
  const BankAccount_GameManager* level = manager.get();
  if (!level || !level->passIsReady || level->passedLastCode) return {};
  const std::string& code = level->passcode_str;
  const std::string& typed = level->input_pinCode;
  const engine::GameObject* enter = level->Enter_keyCap.get();
  const PressCap* enter_cap = enter ? enter->get<PressCap>() : nullptr;
  if (enter_cap && enter_cap->Interactable) return "Enter_keyCap";
  // With code 4071, typed 40 is a prefix and gives code[2], so Key7; typed 45 is none, so Esc.
  if (typed.size() > code.size() || code.compare(0, typed.size(), typed) != 0) return "Esc";
  if (typed.size() < code.size()) return std::string("Key") + code[typed.size()];
  return "Enter_keyCap";
}

void LoginHints::update() {
  BankAccount_GameManager* level = manager.get();
  if (!level) return;

  if (engine::Text* typed = level->printedInput.get()) {
    const std::string& code = level->passcode_str;
    const std::string& input = level->input_pinCode;
    const bool wrong = level->passIsReady && (input.size() > code.size() || code.compare(0, input.size(), input) != 0);
    typed->color = wrong ? wrong_colour : typed_colour;
    if (engine::TextMesh* pad = padDisplay.get()) {
      const std::string& shown = typed->text;
      // Keeps the end of a long entry: 1234567890 shows as 34567890.
      pad->text = shown.size() > kPadDigits ? shown.substr(shown.size() - kPadDigits) : shown;
      pad->color = wrong ? wrong_colour : pad_colour;
    }
  }
}

engine::GameObject* LoginHints::next_key_object() const {
  const std::string name = next_key();
  engine::GameObject* key = name.empty() ? nullptr : engine().find(name);
  return key && key->active_in_hierarchy() ? key : nullptr;
}
