// What a new player of the money counter is shown, and what each move sounds
// like: until the first press the machine's button pulses under a ghost
// finger; the lamp beside it is green while it takes a press; a bundle out is
// stamped. The presses and the baskets answer for themselves (the level raises
// their answers; the kit's answer view sounds and shakes them).
#pragma once

#include "levels/cash/money_counter.h"
#include "platform/render/mesh_renderer.h"

class CounterHint : public engine::Component {
 public:
  engine::Ref<MoneyCounter_GameManager> manager;
  engine::Ref<engine::GameObject> finger;   // presses the button until the first press
  engine::Ref<engine::MeshRenderer> lamp;   // green: ready for a press
  float period = 1.2f;                      // seconds of one pulse

  bool showing_button() const { return showing_button_; }

 protected:
  void update() override;

 private:
  float time_ = 0.0f;
  bool showing_button_ = false;
  engine::Ref<engine::GameObject> bundle_;   // the last bundle seen come out
};
