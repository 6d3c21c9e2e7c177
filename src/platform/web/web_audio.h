// The browser's audio device: the cues synthesised once and handed to the
// page as Web Audio buffers, each cue played as a buffer source (the browser
// mixes them). Browsers start audio only from a user's gesture, so the page
// creates its AudioContext on the first touch, click or key; cues asked for
// before that are not heard. Vibrations use the Vibration API where the
// browser has it (phones).
#pragma once

#include "platform/audio/audio_device.h"

namespace engine::web {

class WebAudioDevice final : public AudioDevice {
 public:
  static constexpr int kRate = 48000;

  WebAudioDevice();
  std::string_view name() const override { return "web"; }
  void play(const PlayedCue& cue) override;
  void stop_all() override;
  void vibrate(const Buzz& buzz) override;
};

}  // namespace engine::web
