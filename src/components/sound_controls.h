// The pieces that make the shared scene parts heard. CueSound plays a cue
// when a control calls its "PlayCue" operation (every kit button, for its
// tap) or, with play_on_enable, each time its object turns active (the
// confetti's fanfare). SoundToggle is the heads-up mute control: its
// "ToggleSound" operation flips mute, which the settings store keeps, and its
// caption says which way it stands; where no sound device is found it says
// "NO SOUND" and its taps change nothing.
#pragma once

#include "platform/audio/cue.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/ui/graphic.h"

class CueSound : public engine::Component {
 public:
  engine::Cue cue = engine::Cue::Tap;
  bool play_on_enable = false;

  CueSound();
  void PlayCue();

 private:
  void on_enable() override;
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
