// What the account login shows a player beyond its rules: on the keypad, a
// glowing marker on the key to press next (the next digit of the code, Esc
// once the typing has gone wrong, Enter once it is usable), and the typed
// digits turning red as soon as they stop matching the code. It reads the
// level; it changes nothing the level decides.
#pragma once

#include "levels/security/bank_account.h"

class LoginHints : public engine::Component {
 public:
  engine::Ref<BankAccount_GameManager> manager;
  engine::Ref<engine::GameObject> marker;  // moved onto the key to press next
  glm::vec4 typed_colour{0.0f, 0.0f, 0.0f, 1.0f};
  glm::vec4 wrong_colour{0.85f, 0.1f, 0.1f, 1.0f};
  glm::vec3 glow_size{1.0f};  // the marker's scale at rest
  float glow_behind = 0.05f;  // how far behind the key's centre it glows

  // The key a player should press next, by name ("Key7", "Esc", "Enter_keyCap"); empty when none.
  std::string next_key() const;

 protected:
  void update() override;

 private:
  float time_ = 0.0f;
};
