// What the account login shows a player beyond its rules: the typed digits
// turning red as soon as they stop matching the code, on the monitor and on
// the PIN pad's own display; and what the kit's
// hint (a glow behind the key) asks: the key to press next (the next digit
// of the code, Esc once the typing has gone wrong, Enter once it is usable).
// It reads the level; it changes nothing the level decides.
#pragma once

#include "levels/security/bank_account.h"
#include "platform/render/mesh_renderer.h"

class LoginHints : public engine::Component {
 public:
  engine::Ref<BankAccount_GameManager> manager;
  glm::vec4 typed_colour{0.0f, 0.0f, 0.0f, 1.0f};
  glm::vec4 wrong_colour{0.85f, 0.1f, 0.1f, 1.0f};
  engine::Ref<engine::TextMesh> padDisplay;  // the pad's display, where the finger types (optional)
  glm::vec4 pad_colour{0.0f, 0.0f, 0.0f, 1.0f};
  static constexpr size_t kPadDigits = 8;  // what the pad's display holds: the last digits typed

  // The key a player should press next, by name ("Key7", "Esc", "Enter_keyCap"); empty when none.
  std::string next_key() const;
  // That key, while it shows; null when none.
  engine::GameObject* next_key_object() const;

 protected:
  void update() override;
};
