#include "levels/cash/counter_hint.h"

#include <glm/glm.hpp>

#include "platform/audio/audio.h"
#include "platform/core/engine.h"

engine::GameObject* CounterHint::button_shown() const {
  const MoneyCounter_GameManager* level = manager.get();
  return level && level->canBuzz && level->clickIndex == 0 ? level->Button.get() : nullptr;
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
