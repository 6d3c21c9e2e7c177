// What a new player of the money counter is shown beyond the kit's hints, and
// what each move sounds like: the lamp beside the button is green while it
// takes a press; a bundle out is stamped. The kit's hints ask it for the
// button to show until the first press, and again for a while after a tap on
// the machine's body while the button takes a press (the tap missed it). The presses and the baskets answer
// for themselves (the level raises their answers; the kit's answer view
// sounds and shakes them).
#pragma once

#include "levels/cash/money_counter.h"
#include "platform/core/answer.h"
#include "platform/render/mesh_renderer.h"

class CounterHint : public engine::Component {
 public:
  engine::Ref<MoneyCounter_GameManager> manager;
  engine::Ref<engine::MeshRenderer> lamp;   // green: ready for a press

  // The button to press now (until the first press, or after a missed
  // one), or null.
  engine::GameObject* button_shown() const;
  // Seconds the button is shown after a tap on the machine's body.
  static constexpr double kReminder = 3.0;
  bool showing_button() const { return button_shown() != nullptr; }

 protected:
  void awake() override;
  void update() override;

 private:
  engine::Ref<engine::GameObject> bundle_;   // the last bundle seen come out
  engine::Connection answers_;
  double remind_until_ = -1.0;  // game time the reminder shows until
};
