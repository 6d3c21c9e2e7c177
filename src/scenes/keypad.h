// A 3D keypad of PressCap keys, as the ATM and the account login have: 1 to 9
// in three rows, then ESC, 0 and ENTER. Each key is a box cap with its caption
// on the keypad layer, a collider the level's ray finds, and an animator whose
// "Press", "Esc" and "Enter" states sink the cap in and let it back.
#pragma once

#include <array>
#include <glm/glm.hpp>

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace scenes {

struct KeypadLayout {
  glm::vec3 first_key;  // centre of the "1" key, in the parent's space
  glm::vec2 pitch;      // from one key's centre to the next: across, and down
  glm::vec3 key_size;
};

struct Keypad {
  engine::GameObject* enter = nullptr;  // "Enter_keyCap"
  engine::GameObject* esc = nullptr;    // "Esc"
  std::array<engine::GameObject*, 10> digits{};  // "Key0" to "Key9", by the digit they type
};

Keypad keypad(engine::Engine& e, engine::GameObject& parent, const KeypadLayout& layout);

}  // namespace scenes
