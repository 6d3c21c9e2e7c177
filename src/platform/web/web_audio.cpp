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

WebAudioDevice::WebAudioDevice() {
  // The page keeps its own copy of each sound; ours can go.
  for (const CueInfo& info : all_cues()) {
    const Sound sound = synthesise(info.cue, kRate);
    const std::string name(info.name);
    bankday_web_audio_add(cue_index(info.cue), name.c_str(), sound.samples.data(),
                          static_cast<int>(sound.samples.size()), sound.rate);
  }
  bankday_web_audio_listen();
}

void WebAudioDevice::play(const PlayedCue& cue) { bankday_web_audio_play(cue_index(cue.cue), cue.gain); }

void WebAudioDevice::stop_all() { bankday_web_audio_stop(); }

void WebAudioDevice::vibrate(const Buzz& buzz) {
  bankday_web_vibrate(buzz.vibration.pulse_ms, buzz.vibration.pulses, buzz.vibration.gap_ms);
}

}  // namespace engine::web
