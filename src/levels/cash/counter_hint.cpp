/*
 * Turns the counter level's flags into a lamp colour, a stamp sound and the button to point at,
 * polling them each frame; the one thing it learns by event is a tap on the machine answered as
 * ignored, which opens the reminder window that button_shown reads.
 */
#include "levels/cash/counter_hint.h"

#include <glm/glm.hpp>

#include "frame/game_layers.h"
#include "platform/audio/audio.h"
#include "platform/core/engine.h"

engine::GameObject* CounterHint::button_shown() const {
  const MoneyCounter_GameManager* level = manager.get();
  if (!level || !level->canBuzz) return nullptr;
  // A reminder ends early once the button takes a press, because the level drops `clickable` while
  // it counts.
  const bool reminded = level->clickable && engine().time() < remind_until_;
  return level->clickIndex == 0 || reminded ? level->Button.get() : nullptr;
}

void CounterHint::awake() {
  answers_ = engine().service<engine::Answers>().answered.subscribe([this](engine::Object*, const engine::Answer& a) {
    const MoneyCounter_GameManager* level = manager.get();
    if (!level || a.verdict != engine::Verdict::Ignored || !a.about || !level->clickable) return;
    if (a.about->layer == game_layers::CounterMachine) remind_until_ = engine().time() + kReminder;
  });
}

void CounterHint::update() {
  MoneyCounter_GameManager* level = manager.get();
  if (!level) return;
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
