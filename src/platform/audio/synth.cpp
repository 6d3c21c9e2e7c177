/*
 * Renders each cue to samples by adding tones and noise bursts into one growing buffer.
 * synthesise() makes a Builder for the cue, build() picks the recipe and issues its tone() and
 * noise() calls, and finish() scales the sum to the cue's peak and moves it out. Overlapping parts
 * add up, so the amplitudes in a recipe only set the balance between its parts. The sine table is
 * shared by all tones, while the buffer and the noise state belong to one Builder.
 */
#include "platform/audio/synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>

namespace engine {
namespace {

constexpr double kTwoPi = 6.283185307179586;

// A sine table read with linear interpolation: synthesis of every cue must
// stay well inside a start-up budget, and the ear cannot tell it from sin().
class SineTable {
 public:
  static constexpr int kSize = 4096;
  SineTable() {
    for (int i = 0; i <= kSize; ++i) table_[i] = static_cast<float>(std::sin(kTwoPi * i / kSize));
  }
  // phase in turns, any value >= 0
  float operator()(double turns) const {
    const double x = (turns - std::floor(turns)) * kSize;
    const int i = static_cast<int>(x);
    const float f = static_cast<float>(x - i);
    return table_[i] + (table_[i + 1] - table_[i]) * f;
  }

 private:
  // One entry more than kSize, so i + 1 stays in range at the last step, i = 4095.
  std::array<float, kSize + 1> table_{};
};

const SineTable& sine() {
  static const SineTable table;
  return table;
}

struct Partial {
  float ratio;   // of the fundamental
  float weight;
};

struct Envelope {
  double attack = 0.002;  // linear rise, seconds
  double decay = 0.0;     // exponential fall's time constant after the attack; 0: held
  double release = 0.004; // linear fade at the end, against clicks
};

struct Tone {
  double start = 0.0;
  double length = 0.1;
  double from_hz = 440.0;
  double to_hz = 0.0;     // 0: no sweep; else an exponential glide to it
  float amplitude = 1.0f;
  Envelope envelope;
  std::initializer_list<Partial> partials = {{1.0f, 1.0f}};
};

struct Noise {
  double start = 0.0;
  double length = 0.05;
  float amplitude = 1.0f;
  double cutoff_hz = 4000.0;  // one-pole low-pass
  Envelope envelope;
};

class Builder {
 public:
  explicit Builder(int rate) : rate_(rate) {}

  void tone(const Tone& t) {
    const int first = index(t.start);
    const int count = index(t.length);
    reserve(first + count);
    // Factor per sample that makes the pitch glide by equal ratios: 420 to 880 Hz passes about 608
    // Hz halfway, the geometric mean.
    const double ratio = t.to_hz > 0.0 ? std::pow(t.to_hz / t.from_hz, 1.0 / std::max(count, 1)) : 1.0;
    double hz = t.from_hz;
    double phase = 0.0;  // turns of the fundamental
    Shape shape(t.envelope, rate_, count);
    for (int i = 0; i < count; ++i) {
      float s = 0.0f;
      for (const Partial& p : t.partials) s += p.weight * sine()(phase * p.ratio);
      samples_[first + i] += t.amplitude * shape.next(i) * s;
      // Adding up the phase keeps the wave continuous while hz changes. It is left unwrapped
      // because a partial with a ratio such as 2.76 would jump if the phase went back to 0 after a
      // turn.
      phase += hz / rate_;
      hz *= ratio;
    }
  }

  void noise(const Noise& n) {
    const int first = index(n.start);
    const int count = index(n.length);
    reserve(first + count);
    // Share of the distance to the new white sample that `low` covers each step; a 4000 Hz cutoff
    // at a rate of 48000 gives 1 - exp(-0.524), about 0.41. A lower cutoff gives a smaller step
    // and a duller noise.
    const float a = static_cast<float>(1.0 - std::exp(-kTwoPi * n.cutoff_hz / rate_));
    float low = 0.0f;
    Shape shape(n.envelope, rate_, count);
    for (int i = 0; i < count; ++i) {
      low += a * (white() - low);
      samples_[first + i] += n.amplitude * shape.next(i) * low;
    }
  }

  // Scaled so the loudest sample is `peak`.
  Sound finish(float peak) {
    float top = 0.0f;
    for (float s : samples_) top = std::max(top, std::abs(s));
    // A silent buffer is left as it is, avoiding a division by zero. Otherwise a top of 1.6 with a
    // peak of 0.4 scales every sample by 0.25.
    if (top > 0.0f) {
      for (float& s : samples_) s *= peak / top;
    }
    return Sound{rate_, std::move(samples_)};
  }

 private:
  // The envelope, sample by sample, without an exp() per sample.
  class Shape {
   public:
    // Attack and release last at least one sample, so next() can divide by them. fall_ is the
    // decay per sample: with 0.05 s at a rate of 48000, 2400 steps bring the level to 1/e, about
    // 0.37.
    Shape(const Envelope& e, int rate, int count)
        : attack_(std::max(1, static_cast<int>(e.attack * rate))),
          release_(std::max(1, static_cast<int>(e.release * rate))),
          count_(count),
          fall_(e.decay > 0.0 ? static_cast<float>(std::exp(-1.0 / (e.decay * rate))) : 1.0f) {}
    // Call once per sample with i counting up from 0: decayed_ carries the fall from one call to
    // the next.
    float next(int i) {
      float level = 1.0f;
      if (i < attack_) {
        level = static_cast<float>(i) / static_cast<float>(attack_);
      } else {
        decayed_ *= fall_;
        level = decayed_;
      }
      // `left` is 1 on the last sample, so the fade ends at 1 / release_ of the level. It
      // multiplies the attack or decay level, so a decaying tone fades out at its end too.
      const int left = count_ - i;
      if (left < release_) level *= static_cast<float>(left) / static_cast<float>(release_);
      return level;
    }

   private:
    int attack_, release_, count_;
    float fall_;
    float decayed_ = 1.0f;
  };

  int index(double seconds) const { return static_cast<int>(std::lround(seconds * rate_)); }
  void reserve(int size) {
    if (static_cast<int>(samples_.size()) < size) samples_.resize(size, 0.0f);
  }
  // xorshift32: the same noise on every run.
  float white() {
    // The state must not be zero, since the shifts and xors would then yield zero for ever.
    noise_state_ ^= noise_state_ << 13;
    noise_state_ ^= noise_state_ >> 17;
    noise_state_ ^= noise_state_ << 5;
    return static_cast<float>(noise_state_) / 2147483648.0f - 1.0f;
  }

  int rate_;
  std::vector<float> samples_;
  uint32_t noise_state_ = 0x9e3779b9u;
};

// Partials of the tone colours used below.
constexpr std::initializer_list<Partial> kPure = {{1.0f, 1.0f}};
constexpr std::initializer_list<Partial> kReed = {{1.0f, 1.0f}, {3.0f, 0.3f}, {5.0f, 0.12f}};
constexpr std::initializer_list<Partial> kBell = {{1.0f, 1.0f}, {2.76f, 0.28f}, {5.4f, 0.1f}};
constexpr std::initializer_list<Partial> kBrass = {{1.0f, 1.0f}, {2.0f, 0.6f}, {3.0f, 0.4f}, {4.0f, 0.22f}};
constexpr std::initializer_list<Partial> kBuzz = {
    {1.0f, 1.0f}, {2.0f, 0.5f}, {3.0f, 0.45f}, {4.0f, 0.3f}, {5.0f, 0.25f}};

void build(Cue cue, Builder& b) {
  switch (cue) {
    case Cue::Tap:
      b.tone({.length = 0.035, .from_hz = 1500, .to_hz = 900, .envelope = {0.001, 0.009}, .partials = {{1, 1}, {2, 0.25f}}});
      b.noise({.length = 0.012, .amplitude = 0.3f, .cutoff_hz = 6000, .envelope = {0.0005, 0.003}});
      break;
    case Cue::Key:
      b.tone({.length = 0.075, .from_hz = 1175, .envelope = {0.002, 0.03}, .partials = kReed});
      break;
    case Cue::Pick:
      b.tone({.length = 0.09, .from_hz = 420, .to_hz = 880, .envelope = {0.005, 0.05}, .partials = {{1, 1}, {2, 0.2f}}});
      break;
    case Cue::Drop:
      b.tone({.length = 0.14, .from_hz = 220, .to_hz = 90, .envelope = {0.002, 0.04}, .partials = {{1, 1}, {2, 0.4f}}});
      b.noise({.length = 0.06, .amplitude = 0.5f, .cutoff_hz = 900, .envelope = {0.001, 0.02}});
      break;
    case Cue::Correct:
      b.tone({.length = 0.45, .from_hz = 1046.5, .envelope = {0.002, 0.16}, .partials = kBell});
      b.tone({.start = 0.09, .length = 0.5, .from_hz = 1568.0, .envelope = {0.002, 0.2}, .partials = kBell});
      break;
    case Cue::Wrong:
      // A decay of 0.0 holds the level; silence from 0.12 s to 0.16 s separates the two buzzes.
      b.tone({.length = 0.12, .from_hz = 150, .to_hz = 135, .envelope = {0.004, 0.0, 0.012}, .partials = kBuzz});
      b.tone({.start = 0.16, .length = 0.14, .from_hz = 140, .to_hz = 118, .envelope = {0.004, 0.0, 0.02}, .partials = kBuzz});
      break;
    case Cue::Coin:
      b.tone({.length = 0.075, .from_hz = 988, .envelope = {0.002, 0.0}, .partials = kReed});
      b.tone({.start = 0.07, .length = 0.3, .from_hz = 1319, .envelope = {0.002, 0.11}, .partials = kReed});
      break;
    case Cue::Tick:
      b.tone({.length = 0.02, .from_hz = 2400, .envelope = {0.0005, 0.004}, .partials = kPure});
      break;
    case Cue::Stamp:
      b.noise({.length = 0.12, .amplitude = 1.0f, .cutoff_hz = 2500, .envelope = {0.001, 0.03}});
      b.tone({.length = 0.18, .from_hz = 110, .to_hz = 60, .amplitude = 0.9f, .envelope = {0.002, 0.05}, .partials = kPure});
      break;
    case Cue::Fanfare: {
      const double notes[] = {523.25, 659.25, 783.99};
      for (int i = 0; i < 3; ++i) {
        // Starts are 0.11 s apart and notes last 0.2 s, so each runs into the next.
        b.tone({.start = 0.11 * i, .length = 0.2, .from_hz = notes[i], .amplitude = 0.8f, .envelope = {0.012, 0.25}, .partials = kBrass});
      }
      b.tone({.start = 0.33, .length = 0.75, .from_hz = 1046.5, .envelope = {0.015, 0.45}, .partials = kBrass});
      b.tone({.start = 0.33, .length = 0.75, .from_hz = 783.99, .amplitude = 0.5f, .envelope = {0.015, 0.45}, .partials = kBrass});
      break;
    }
    case Cue::Alarm:
      for (int i = 0; i < 8; ++i) {
        // Starts are spaced by the note length, so eight notes fill 1.2 s without a gap, 880 Hz
        // first.
        b.tone({.start = 0.15 * i, .length = 0.15, .from_hz = i % 2 ? 660.0 : 880.0, .envelope = {0.005, 0.0, 0.01}, .partials = kReed});
      }
      break;
  }
}

}  // namespace

Sound synthesise(Cue cue, int rate) {
  Builder builder(rate);
  build(cue, builder);
  return builder.finish(cue_info(cue).peak);
}

SoundBank synthesise_all(int rate) {
  SoundBank bank;
  for (const CueInfo& info : all_cues()) bank[cue_index(info.cue)] = synthesise(info.cue, rate);
  return bank;
}

}  // namespace engine
