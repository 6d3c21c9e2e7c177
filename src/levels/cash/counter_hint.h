// What a new player of the money counter is shown, and what each move sounds
// like: until the first press the machine's button pulses under a ghost
// finger; the lamp beside it is green while it takes a press; a basket tapped
// with the wrong number shakes and its number flashes red. Taps, bundles and
// the right basket have their sounds.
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
  // The basket shaking after a wrong tap, if any.
  const engine::GameObject* shaking() const { return shaken_.get(); }

 protected:
  void update() override;

 private:
  void shake(float dt);

  float time_ = 0.0f;
  bool showing_button_ = false;
  int presses_ = 0;
  engine::Ref<engine::GameObject> bundle_;   // the last bundle seen come out
  engine::Ref<engine::GameObject> shaken_;
  glm::vec3 shaken_rest_{0.0f};
  glm::vec4 number_colour_{0.0f};
  float shake_left_ = 0.0f;
};
