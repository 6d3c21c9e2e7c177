#include "levels/security/login_hints.h"

#include <cmath>

#include "components/press_cap.h"
#include "platform/core/engine.h"
#include "platform/core/same_math.h"

std::string LoginHints::next_key() const {
  const BankAccount_GameManager* level = manager.get();
  if (!level || !level->passIsReady || level->passedLastCode) return {};
  const std::string& code = level->passcode_str;
  const std::string& typed = level->input_pinCode;
  const engine::GameObject* enter = level->Enter_keyCap.get();
  const PressCap* enter_cap = enter ? enter->get<PressCap>() : nullptr;
  if (enter_cap && enter_cap->Interactable) return "Enter_keyCap";
  if (typed.size() > code.size() || code.compare(0, typed.size(), typed) != 0) return "Esc";
  if (typed.size() < code.size()) return std::string("Key") + code[typed.size()];
  return "Enter_keyCap";
}

void LoginHints::update() {
  time_ += engine().delta_time();
  BankAccount_GameManager* level = manager.get();
  if (!level) return;

  if (engine::Text* typed = level->printedInput.get()) {
    const std::string& code = level->passcode_str;
    const std::string& input = level->input_pinCode;
    const bool wrong = level->passIsReady && (input.size() > code.size() || code.compare(0, input.size(), input) != 0);
    typed->color = wrong ? wrong_colour : typed_colour;
  }

  engine::GameObject* glow = marker.get();
  if (!glow) return;
  const std::string name = next_key();
  engine::GameObject* key = name.empty() ? nullptr : engine().find(name);
  glow->set_active(key != nullptr && key->active_in_hierarchy());
  if (!key) return;
  // Just behind the cap, so the cap stays readable in front of its glow.
  glow->transform().set_position(key->transform().position() + glm::vec3(0, 0, glow_behind));
  const float pulse = 1.0f + 0.08f * engine::same_sin(time_ * 7.0f);
  glow->transform().local_scale = glm::vec3(pulse, pulse, 1.0f) * glow_size;
}
