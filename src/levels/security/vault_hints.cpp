/*
 * Turns the vault's state into colours each frame: lamps from the wheels' digits, arrow bars from
 * their stops, the door's label from a timed flash. The handler subscribed in awake only saves the
 * label's colour and starts the timer; update paints the flash and puts the colour back.
 */
#include "levels/security/vault_hints.h"

#include "platform/core/answer.h"
#include "platform/core/engine.h"

namespace {
constexpr float kFlashSeconds = 0.6f;
const glm::vec4 kLampOff{0.25f, 0.27f, 0.3f, 1.0f};
const glm::vec4 kLampOn{0.2f, 0.85f, 0.3f, 1.0f};
const glm::vec4 kWarning{0.9f, 0.15f, 0.15f, 1.0f};
const glm::vec4 kArrowOff{0.45f, 0.47f, 0.5f, 1.0f};  // an arrow that cannot turn its wheel further
}  // namespace

void VaultHints::awake() {
  // What a tap was, from the code that judged it: the locked door (its label flashes).
  answers_ = engine().service<engine::Answers>().answered.subscribe([this](engine::Object*, const engine::Answer& a) {
    const engine::GameObject* on = a.about.get();
    if (!on || on->get<GearInput>()) return;
    const BankLock_GameManager* level = manager.get();
    // A rejection during a flash is ignored: the label may already be red, and saving that colour
    // would leave it red for good.
    if (a.verdict == engine::Verdict::Rejected && level && flash_left_ <= 0.0f) {
      if (engine::TextMesh* label = level->doorText.get()) door_text_colour_ = label->color;
      flash_left_ = kFlashSeconds;
    }
  });
}

void VaultHints::update() {
  const float dt = engine().delta_time();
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
      // Alpha 0 marks the colour as not yet taken. It is read before the first bar can be greyed
      // below, and then serves for all arrows.
      if (arrow_lit_.w == 0.0f) arrow_lit_ = bar->material->color();
      const glm::vec4 colour = off ? kArrowOff : arrow_lit_;
      if (bar->material->color() != colour) bar->material->set_color(colour);
    }
  }

  if (flash_left_ > 0.0f) {
    flash_left_ -= dt;
    if (engine::TextMesh* label = level->doorText.get()) {
      // With frames of 0.25 s, 0.6 goes to 0.35, 0.10 and -0.15: two red frames, then the third
      // restores the saved colour.
      label->color = flash_left_ > 0.0f ? kWarning : door_text_colour_;
    }
  }
}
