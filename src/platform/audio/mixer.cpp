/*
 * Adds the active voices into a float buffer, then limits the sum; the 16-bit overload runs the
 * float one on scratch_ and converts. Voices 0 to count_ - 1 are the live ones. Each points into
 * its Sound's samples rather than copying them.
 */
#include "platform/audio/mixer.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr float kKnee = 0.75f;
}

float soft_limit(float x) {
  const float a = std::abs(x);
  if (a <= kKnee) return x;
  // tanh starts with slope 1, so the curve leaves the straight part without a corner: 1.0 gives
  // 0.75 + 0.25 * tanh(1), about 0.94.
  const float bent = kKnee + (1.0f - kKnee) * std::tanh((a - kKnee) / (1.0f - kKnee));
  return x < 0.0f ? -bent : bent;
}

void Mixer::play(const Sound& sound, float gain) {
  if (sound.samples.empty() || !(gain > 0.0f)) return;
  Voice voice{sound.samples.data(), static_cast<int>(sound.samples.size()), 0, gain};
  if (count_ < kVoices) {
    voices_[count_++] = voice;
    return;
  }
  auto oldest = std::max_element(voices_.begin(), voices_.end(),
                                 [](const Voice& a, const Voice& b) { return a.position < b.position; });
  *oldest = voice;
}

void Mixer::mix(float* out, int frames) {
  std::fill(out, out + frames, 0.0f);
  for (int v = 0; v < count_;) {
    Voice& voice = voices_[v];
    const int n = std::min(frames, voice.length - voice.position);
    const float* from = voice.samples + voice.position;
    for (int i = 0; i < n; ++i) out[i] += voice.gain * from[i];
    voice.position += n;
    if (voice.position >= voice.length) {
      // v stays put, so the voice moved into this slot is mixed next.
      voices_[v] = voices_[--count_];  // order of voices does not matter
    } else {
      ++v;
    }
  }
  for (int i = 0; i < frames; ++i) out[i] = soft_limit(out[i]);
}

void Mixer::mix(int16_t* out, int frames) {
  if (static_cast<int>(scratch_.size()) < frames) scratch_.resize(frames);
  mix(scratch_.data(), frames);
  // Rounded to nearest; the limiter keeps every sample inside -1..1.
  for (int i = 0; i < frames; ++i) {
    const float x = scratch_[i] * 32767.0f;
    out[i] = static_cast<int16_t>(x + (x >= 0.0f ? 0.5f : -0.5f));
  }
}

}  // namespace engine
