#include "levels/cash/counter_hint.h"

#include <cmath>
#include <glm/glm.hpp>

#include "platform/anim/animator.h"
#include "platform/audio/audio.h"
#include "platform/core/engine.h"
#include "platform/core/same_math.h"

void CounterHint::update() {
  MoneyCounter_GameManager* level = manager.get();
  if (!level) return;
  const float dt = engine().delta_time();
  time_ = std::fmod(time_ + dt, period);
  const float pulse = 0.5f + 0.5f * engine::same_sin(time_ / period * 6.2831853f);

  // The button, until its first press.
  showing_button_ = level->canBuzz && level->clickIndex == 0;
  engine::GameObject* button = level->Button.get();
  if (button) button->transform().local_scale = glm::vec3(showing_button_ ? 1.0f + 0.15f * pulse : 1.0f);
  if (engine::GameObject* ghost = finger.get()) {
    ghost->set_active(showing_button_ && button);
    if (showing_button_ && button) {
      ghost->transform().set_position(button->transform().position() + glm::vec3(0, 0.3f + 0.25f * pulse, -0.05f));
      ghost->transform().local_scale = glm::vec3(0.3f);
    }
  }
  if (engine::MeshRenderer* light = lamp.get(); light && light->material) {
    const bool ready = level->canBuzz && level->clickable;
    light->material->set_color(ready ? glm::vec4(0.15f, 0.85f, 0.25f, 1.0f) : glm::vec4(0.85f, 0.2f, 0.15f, 1.0f));
  }

  // A bundle out is stamped.
  if (level->recentCollectable && level->recentCollectable != bundle_) {
    bundle_ = level->recentCollectable;
    engine().audio().play(engine::Cue::Stamp);
  }
}
