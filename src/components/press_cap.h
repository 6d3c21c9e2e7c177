// A key of a 3D keypad (the ATM, the account login). The key says what it is
// (a digit with its value, Esc, or Enter) and whether a tap on it counts; the
// level casts the ray and acts on it. Its only behaviour of its own: the
// Enter key shows by its colour whether it can be used, bright when it can.
// On a keyboard the digits, Backspace (Esc) and Enter or Space find the key
// they stand for, and the level acts on it as on a tapped key.
#pragma once

#include <glm/vec4.hpp>

#include "platform/core/component.h"

namespace engine {
class Engine;
}

class PressCap : public engine::Component {
 public:
  static const glm::vec4 kEnterBright;  // "#25cc35"
  static const glm::vec4 kEnterDark;    // "#207328"

  bool Interactable = false;
  int keyValue = 0;
  bool Esc = false;
  bool Enter = false;

  std::string type_name() const override { return "PressCap"; }

  // The shown key this frame's key stands for (taking the key), or none: a
  // digit its digit key, Backspace the Esc key, Enter or Space the Enter key.
  static PressCap* typed(engine::Engine& engine);

  // A digit tapped with the cursor already past the level's last slot: it
  // types nothing and moves the cursor back to that slot. Enter and Esc are
  // never held up by it (with every slot full they are what the player wants
  // next). True when the tap is spent on this.
  bool digit_past_last_slot(int& slotIndex, int lastSlot) const;

 protected:
  void start() override;
  void update() override;
};
