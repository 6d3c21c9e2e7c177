#include "levels/security/vault_hints.h"

#include <cmath>

#include "platform/core/answer.h"
#include "platform/core/engine.h"
#include "platform/core/same_math.h"

namespace {
constexpr float kFlashSeconds = 0.6f;
const glm::vec4 kLampOff{0.25f, 0.27f, 0.3f, 1.0f};
const glm::vec4 kLampOn{0.2f, 0.85f, 0.3f, 1.0f};
const glm::vec4 kWarning{0.9f, 0.15f, 0.15f, 1.0f};
const glm::vec4 kArrowOff{0.45f, 0.47f, 0.5f, 1.0f};  // an arrow that cannot turn its wheel further
}  // namespace

void VaultHints::awake() {
  // What a tap was, from the code that judged it: a wheel turned (the ring
  // has done its work) or the locked door (its label flashes).
  answers_ = engine().service<engine::Answers>().answered.subscribe([this](engine::Object*, const engine::Answer& a) {
    const engine::GameObject* on = a.about.get();
    if (!on) return;
    if (on->get<GearInput>()) {
      if (a.verdict == engine::Verdict::Accepted) turned_ = true;
      return;
    }
    const BankLock_GameManager* level = manager.get();
    if (a.verdict == engine::Verdict::Rejected && level && flash_left_ <= 0.0f) {
      if (engine::TextMesh* label = level->doorText.get()) door_text_colour_ = label->color;
      flash_left_ = kFlashSeconds;
    }
  });
}

void VaultHints::update() {
  const float dt = engine().delta_time();
  time_ += dt;
  BankLock_GameManager* level = manager.get();
  if (!level) return;

  for (size_t i = 0; i < lamps.size() && i < level->gearDigits.size(); ++i) {
    const GearNumber* gear = level->gearDigits[i].get();
    engine::MeshRenderer* lamp = lamps[i].get();
    if (!gear || !lamp || !lamp->material) continue;
    const bool right = gear->currentNumber == level->code_digit(static_cast<int>(i));
    lamp->material->set_color(right ? kLampOn : kLampOff);
    lamp->material->set_color("_EmissionColor", right ? kLampOn * 0.6f : glm::vec4(0, 0, 0, 1));
  }

  // An arrow at its wheel's stop looks off.
  for (GearInput* arrow : engine().find_all<GearInput>()) {
    const bool off = arrow->at_stop();
    for (engine::Transform* child : arrow->transform().children()) {
      auto* bar = child->game_object().get<engine::MeshRenderer>();
      if (!bar || !bar->material) continue;
      if (arrow_lit_.w == 0.0f) arrow_lit_ = bar->material->color();
      const glm::vec4 colour = off ? kArrowOff : arrow_lit_;
      if (bar->material->color() != colour) bar->material->set_color(colour);
    }
  }

  if (engine::GameObject* ring = pulse.get()) {
    const bool show = level->Init && !turned_ && !level->passedDigitGears;
    ring->set_active(show);
    // It throbs across its face from the size the scene gave it: a flat
    // disc stays flat (scaled whole it stood out towards the camera as a cone).
    if (ring_scale_.x == 0.0f) ring_scale_ = ring->transform().local_scale;
    const float s = 1.0f + 0.12f * engine::same_sin(time_ * 6.0f);
    ring->transform().local_scale = ring_scale_ * glm::vec3(s, 1.0f, s);
  }

  // Once the door reads "Press", its label throbs: tap here.
  if (engine::TextMesh* label = level->doorText.get()) {
    const float s = level->passedDigitGears ? 1.0f + 0.12f * engine::same_sin(time_ * 6.0f) : 1.0f;
    label->transform().local_scale = glm::vec3(s);
  }

  if (flash_left_ > 0.0f) {
    flash_left_ -= dt;
    if (engine::TextMesh* label = level->doorText.get()) {
      label->color = flash_left_ > 0.0f ? kWarning : door_text_colour_;
    }
  }
}
