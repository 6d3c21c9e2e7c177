#include "components/sound_controls.h"

#include "platform/core/engine.h"

CueSound::CueSound() { bind("PlayCue", [this] { PlayCue(); }); }

void CueSound::PlayCue() { engine().audio().play(cue); }

void CueSound::on_enable() {
  if (play_on_enable) PlayCue();
}

SoundToggle::SoundToggle() { bind("ToggleSound", [this] { ToggleSound(); }); }

void SoundToggle::ToggleSound() {
  engine().audio().toggle_muted();
  show();
}

void SoundToggle::show() {
  if (engine::Text* text = caption.get()) text->text = engine().audio().muted() ? kOffCaption : kOnCaption;
}
