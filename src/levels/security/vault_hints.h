// What the vault shows a player beyond its rules and the kit's hints: a lamp
// over each wheel that lights green while the wheel shows its digit of the
// code, an arrow whose wheel is at its stop greyed out, and a red flash of
// the door's label when the door's tap is rejected (still locked). It reads
// the level and its answers; it changes nothing the level decides. A tap on
// an arrow at its stop is shown by the kit's answer view (a nudge and a soft
// click).
#pragma once

#include <vector>

#include "levels/security/bank_lock.h"
#include "platform/core/event.h"

class VaultHints : public engine::Component {
 public:
  engine::Ref<BankLock_GameManager> manager;
  std::vector<engine::Ref<engine::MeshRenderer>> lamps;  // one per wheel, in code order

 protected:
  void awake() override;
  void update() override;

 private:
  float flash_left_ = 0.0f;
  glm::vec4 door_text_colour_{0.0f};
  glm::vec4 arrow_lit_{0.0f};  // an arrow's own colour, taken the first time one is seen
  engine::Connection answers_;
};
