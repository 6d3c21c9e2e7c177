// A large camera sweep (an animator moving the main camera) that the player's
// system asks to spare them: with reduced motion the sweep plays so fast it
// is a cut; otherwise at its own pace. Follows the wish as it changes.
#pragma once

#include "platform/anim/animator.h"
#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"

class ReducedMotion : public engine::Component {
 public:
  static constexpr float kCutSpeed = 20.0f;  // a 1.6 s sweep in 0.08 s

 protected:
  void awake() override { apply(); }
  void update() override { apply(); }

 private:
  void apply() {
    if (auto* animator = game_object().get<engine::Animator>()) {
      animator->speed = engine().screen_traits().reduced_motion ? kCutSpeed : 1.0f;
    }
  }
};
