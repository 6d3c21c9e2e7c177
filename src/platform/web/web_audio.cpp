/*
 * Synthesises each cue the first time it is needed and hands it to the page, which then plays it
 * by index. Both play and prepare_next go through prepare, so whichever reaches a cue first makes
 * it and the other skips that work.
 */
#include "platform/web/web_audio.h"

#include <string>

#include "platform/audio/synth.h"

extern "C" {
void bankday_web_audio_add(int cue, const char* name, const float* samples, int count, int rate);
void bankday_web_audio_listen();
void bankday_web_audio_play(int cue, float gain);
void bankday_web_audio_stop();
void bankday_web_vibrate(int pulse_ms, int pulses, int gap_ms);
}

namespace engine::web {

WebAudioDevice::WebAudioDevice() { bankday_web_audio_listen(); }

void WebAudioDevice::prepare(Cue cue) {
  const int index = cue_index(cue);
  if (prepared_[static_cast<size_t>(index)]) return;
  prepared_[static_cast<size_t>(index)] = true;
  // The page keeps its own copy of the sound; ours can go.
  const Sound sound = synthesise(cue, kRate);
  // A std::string guarantees the terminating NUL that the page's C string needs.
  const std::string name(cue_info(cue).name);
  bankday_web_audio_add(index, name.c_str(), sound.samples.data(), static_cast<int>(sound.samples.size()), sound.rate);
}

// Rescans from the start on each call: with the first two cues made, it makes the third. The call
// that makes the last cue still returns true; the next returns false.
bool WebAudioDevice::prepare_next() {
  for (const CueInfo& info : all_cues()) {
    if (!prepared_[static_cast<size_t>(cue_index(info.cue))]) {
      prepare(info.cue);
      return true;
    }
  }
  return false;
}

void WebAudioDevice::play(const PlayedCue& cue) {
  prepare(cue.cue);
  bankday_web_audio_play(cue_index(cue.cue), cue.gain);
}

void WebAudioDevice::stop_all() { bankday_web_audio_stop(); }

void WebAudioDevice::vibrate(const Buzz& buzz) {
  bankday_web_vibrate(buzz.vibration.pulse_ms, buzz.vibration.pulses, buzz.vibration.gap_ms);
}

}  // namespace engine::web
