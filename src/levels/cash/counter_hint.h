// What a new player of the money counter is shown beyond the kit's hints, and
// what each move sounds like: the lamp beside the button is green while it
// takes a press; a bundle out is stamped. The kit's hints ask it for the
// button to show until the first press. The presses and the baskets answer
// for themselves (the level raises their answers; the kit's answer view
// sounds and shakes them).
#pragma once

#include "levels/cash/money_counter.h"
#include "platform/render/mesh_renderer.h"

class CounterHint : public engine::Component {
 public:
  engine::Ref<MoneyCounter_GameManager> manager;
  engine::Ref<engine::MeshRenderer> lamp;   // green: ready for a press

  // The button to press now (until the first press), or null.
  engine::GameObject* button_shown() const;
  bool showing_button() const { return button_shown() != nullptr; }

 protected:
  void update() override;

 private:
  engine::Ref<engine::GameObject> bundle_;   // the last bundle seen come out
};
