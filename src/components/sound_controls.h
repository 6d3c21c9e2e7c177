// The pieces that make the shared scene parts heard. CueSound plays a cue
// when a control calls its "PlayCue" operation (every kit button, for its
// tap, after the button's own operation) or, with play_on_enable, each time
// its object turns active (the confetti's fanfare). With unless_answered it
// keeps quiet in a frame in which a move was answered (platform/core/answer.h):
// a button whose operation judges the press (a verdict) is heard by that
// answer alone, never by the answer and a tap together. SoundToggle is the heads-up mute control: its
// "ToggleSound" operation flips mute, which the settings store keeps, and its
// caption says which way it stands; where no sound device is found it says
// "NO SOUND" and its taps change nothing.
#pragma once

#include "platform/audio/cue.h"
#include "platform/base/connection.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/ui/graphic.h"

class CueSound : public engine::Component {
 public:
  engine::Cue cue = engine::Cue::Tap;
  bool play_on_enable = false;
  bool unless_answered = false;

  CueSound();
  void PlayCue();

 private:
  void awake() override;
  void on_enable() override;

  engine::Connection answers_;
  long long answered_frame_ = -1;
};

class SoundToggle : public engine::Component {
 public:
  static constexpr const char* kOnCaption = "SOUND ON";
  static constexpr const char* kOffCaption = "SOUND OFF";
  static constexpr const char* kNoSoundCaption = "NO SOUND";

  engine::Ref<engine::Text> caption;

  SoundToggle();
  void ToggleSound();

 private:
  void awake() override { show(); }
  // The device may come after the scene (a window opening on its first scene).
  void update() override { show(); }
  void show();
};
