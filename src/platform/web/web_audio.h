// The browser's audio device: the cues synthesised and handed to the page as
// Web Audio buffers, each cue played as a buffer source (the browser mixes
// them). The synthesis stays off the first frame's path: the loop hands one
// cue a frame to the page after the first frame is drawn (prepare_next), and
// a cue asked for before its turn is made at once. Browsers start audio only
// from a user's gesture, so the page creates its AudioContext on the first
// touch, click or key; cues asked for before that are not heard. Vibrations
// use the Vibration API where the browser has it (phones).
#pragma once

#include <array>

#include "platform/audio/audio_device.h"
#include "platform/audio/cue.h"

namespace engine::web {

class WebAudioDevice final : public AudioDevice {
 public:
  static constexpr int kRate = 48000;

  WebAudioDevice();
  std::string_view name() const override { return "web"; }
  void play(const PlayedCue& cue) override;
  void stop_all() override;
  void vibrate(const Buzz& buzz) override;
  // Hands the next cue not yet made to the page; false once every one is there.
  bool prepare_next();

 private:
  void prepare(Cue cue);
  std::array<bool, kCueCount> prepared_{};
};

}  // namespace engine::web
