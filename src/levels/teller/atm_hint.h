// What the ATM shows a new player: slots that turn red when every slot is
// filled but the code is wrong (Enter stays dark); and what the kit's hint
// asks it: the key of the first digit to type (the PIN's, then the
// amount's) until a key is typed, and Enter while it is bright and waiting.
#pragma once

#include <glm/vec4.hpp>
#include <vector>

#include "levels/teller/atm.h"

class AtmHint : public engine::Component {
 public:
  engine::Ref<ATM_GameManager> manager;
  std::vector<engine::Ref<engine::GameObject>> digitKeys;  // by the digit they type, 0 to 9
  glm::vec4 slot_colour{1.0f};
  glm::vec4 wrong_colour{1.0f, 0.35f, 0.3f, 1.0f};

  // The key the hint shows now, or null.
  engine::GameObject* target() const;
  std::string type_name() const override { return "AtmHint"; }

 protected:
  void update() override;
};
