#include "levels/cash/counter_hint.h"

#include <cmath>
#include <glm/glm.hpp>

#include "platform/anim/animator.h"
#include "platform/audio/audio.h"
#include "platform/core/engine.h"
#include "platform/core/same_math.h"
#include "platform/physics/pointer_ray.h"

namespace {
constexpr float kShakeSeconds = 0.45f;
}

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

  // Sounds of the machine: a press taken, a bundle out.
  if (level->clickIndex != presses_) {
    presses_ = level->clickIndex;
    engine().audio().play(engine::Cue::Tap);
  }
  if (level->recentCollectable && level->recentCollectable != bundle_) {
    bundle_ = level->recentCollectable;
    engine().audio().play(engine::Cue::Stamp);
  }

  // A basket tapped this frame: the manager has already answered it, so a
  // bundle that has just started into a basket means the number was right.
  if (engine().pointer().pressed() && level->canBuzz) {
    if (auto hit = engine::pointer_raycast(engine(), level->spotLayer); hit && hit->game_object->get<BasketSpot>()) {
      const engine::GameObject* bundle = level->recentCollectable.get();
      const auto* animator = bundle ? bundle->get<engine::Animator>() : nullptr;
      const bool sent = animator && animator->current_state() != "Idle" && animator->state_time() == 0.0;
      if (sent) {
        engine().audio().play(engine::Cue::Correct);
      } else if (hit->game_object != shaken_.get()) {
        shake(0.0f);  // put the last one back first
        shaken_ = hit->game_object;
        shaken_rest_ = hit->game_object->transform().local_position;
        if (BasketSpot* spot = hit->game_object->get<BasketSpot>(); spot && spot->SpotText) {
          number_colour_ = spot->SpotText->color;
        }
        shake_left_ = kShakeSeconds;
        engine().audio().play(engine::Cue::Wrong);
      } else {
        shake_left_ = kShakeSeconds;
        engine().audio().play(engine::Cue::Wrong);
      }
    }
  }
  shake(dt);
}

void CounterHint::shake(float dt) {
  engine::GameObject* basket = shaken_.get();
  if (!basket) return;
  shake_left_ = dt > 0.0f ? shake_left_ - dt : 0.0f;
  BasketSpot* spot = basket->get<BasketSpot>();
  engine::TextMesh* number = spot ? spot->SpotText.get() : nullptr;
  if (shake_left_ <= 0.0f) {
    basket->transform().local_position = shaken_rest_;
    if (number) number->color = number_colour_;
    shaken_.reset();
    return;
  }
  const float fade = shake_left_ / kShakeSeconds;
  basket->transform().local_position =
      shaken_rest_ + glm::vec3(0.08f * fade * engine::same_sin(shake_left_ * 70.0f), 0, 0);
  if (number) number->color = glm::mix(number_colour_, glm::vec4(0.9f, 0.1f, 0.1f, 1.0f), fade);
}
