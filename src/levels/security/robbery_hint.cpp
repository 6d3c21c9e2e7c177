/*
 * Turns the robbery level's state into one banner line and colour, chosen anew each frame. update
 * reads the level, asks lit_button for a button that can be completed, and hands the matching line
 * to say. Nothing shows before the level's init is set, and siren_heard_ is the one thing
 * remembered, to keep the siren to a single sound.
 */
#include "levels/security/robbery_hint.h"

#include "platform/audio/audio.h"
#include "platform/core/engine.h"

DynamicButton* RobberyHint::lit_button(const RobberyLevel_Manager& level) {
  for (const auto& entry : level.SOS_Buttons) {
    DynamicButton* button = entry ? entry->get<DynamicButton>() : nullptr;
    if (button && button->activated && !button->completed) return button;
  }
  return nullptr;
}

void RobberyHint::say(const char* line, glm::vec4 color) {
  if (engine::Text* text = bannerText.get(); text && text->text != line) text->text = line;
  if (engine::GameObject* pill = banner.get()) {
    if (auto* image = pill->get<engine::Image>()) image->color = color;
  }
}

void RobberyHint::update() {
  const RobberyLevel_Manager* level = manager.get();
  if (!level) return;
  engine::GameObject* pill = banner.get();
  engine::GameObject* bang = alert.get();
  if (pill) pill->set_active(level->init);
  DynamicButton* lit = level->init ? lit_button(*level) : nullptr;
  const bool won = level->gameState == RobberyLevel_Manager::GameState::Win;
  if (bang) bang->set_active(level->init && !won && level->theifStates == RobberyLevel_Manager::TheifStates::Attention);
  if (!level->init) return;

  // The first case that holds wins, so while the robber is alarmed the banner says so even if a
  // button is lit.
  if (won) {
    say(kWon, safeColor);
    // The siren sounds once, as the police come.
    if (!siren_heard_ && level->policeSiren && level->policeSiren->active_self()) {
      // Win is set before applyWinState turns the siren object on, so the sound waits for the
      // object.
      siren_heard_ = true;
      engine().audio().play(engine::Cue::Alarm);
    }
  } else if (level->theifStates == RobberyLevel_Manager::TheifStates::Attention) {
    say(kAlarmed, watchingColor);
  } else if (level->onRadar) {
    say(kWatching, watchingColor);
  } else if (lit) {
    say(kSafe, safeColor);
  } else {
    say(kWaiting, calmColor);
  }
}
