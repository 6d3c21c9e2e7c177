/*
 * Both components expose their action as a named operation bound in the constructor, so a control
 * can call it without knowing the type.
 */
#include "components/sound_controls.h"

#include "platform/core/answer.h"
#include "platform/core/engine.h"

CueSound::CueSound() { bind("PlayCue", [this] { PlayCue(); }); }

void CueSound::awake() {
  // Stores the frame number rather than a flag, so nothing needs clearing: by the next frame it no
  // longer matches.
  answers_ = engine().service<engine::Answers>().answered.subscribe(
      [this](engine::Object*, const engine::Answer&) { answered_frame_ = engine().frame(); });
}

void CueSound::PlayCue() {
  // Only an answer raised before this call in the same frame silences the cue.
  if (unless_answered && answered_frame_ == engine().frame()) return;
  engine().audio().play(cue);
}

void CueSound::on_enable() {
  if (play_on_enable) PlayCue();
}

SoundToggle::SoundToggle() { bind("ToggleSound", [this] { ToggleSound(); }); }

void SoundToggle::ToggleSound() {
  if (!engine().audio().device().heard()) return;
  engine().audio().toggle_muted();
  show();
}

void SoundToggle::show() {
  // Asked anew on each call, so button and caption follow a device that appears later.
  const bool heard = engine().audio().device().heard();
  if (auto* button = game_object().get<engine::Button>()) button->interactable = heard;
  const char* now = !heard ? kNoSoundCaption : engine().audio().muted() ? kOffCaption : kOnCaption;
  if (engine::Text* text = caption.get(); text && text->text != now) text->text = now;
}
