// What the vault shows a player beyond its rules: a lamp over each wheel that
// lights green while the wheel shows its digit of the code, a pulsing ring
// round the first arrow until the player turns a wheel, an arrow whose wheel
// is at its stop greyed out and shaking when tapped, and a red flash of the door's label when
// the door is tapped while still locked; and the label's throb once the door
// can be opened. It reads the level; it changes nothing the level decides.
// Built before the manager, so on a tap it sees the wheels as they were
// before the tap turned them.
#pragma once

#include <vector>

#include "levels/security/bank_lock.h"

class VaultHints : public engine::Component {
 public:
  engine::Ref<BankLock_GameManager> manager;
  std::vector<engine::Ref<engine::MeshRenderer>> lamps;  // one per wheel, in code order
  engine::Ref<engine::GameObject> pulse;                 // the ring round the first arrow

 protected:
  void update() override;

 private:
  void on_tap();

  float time_ = 0.0f;
  bool turned_ = false;
  float flash_left_ = 0.0f;
  glm::vec4 door_text_colour_{0.0f};
  glm::vec4 arrow_lit_{0.0f};  // an arrow's own colour, taken the first time one is seen
  engine::Ref<engine::GameObject> shaking_;
  glm::vec3 shake_home_{0.0f};
  float shake_left_ = 0.0f;
};
