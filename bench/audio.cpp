// Sound: mixing a busy moment (eight cues at once) for one 60 Hz frame at
// 48 kHz, goal under 0.1 ms; and synthesising every cue at start, goal under
// 20 ms. The web download's growth is measured with bench/web_size.mjs.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "platform/audio/mixer.h"
#include "platform/audio/synth.h"

namespace {

constexpr int kRate = 48000;
constexpr int kFrameSamples = kRate / 60;

void BM_MixEightCuesOneFrame(benchmark::State& state) {
  const engine::SoundBank bank = engine::synthesise_all(kRate);
  // The eight longest, so most frames mix all of them.
  const engine::Cue busy[] = {engine::Cue::Alarm, engine::Cue::Fanfare, engine::Cue::Correct, engine::Cue::Coin,
                              engine::Cue::Wrong, engine::Cue::Stamp,   engine::Cue::Drop,    engine::Cue::Pick};
  engine::Mixer mixer;
  std::vector<int16_t> out(kFrameSamples);
  long long mixed_voices = 0;
  for (auto _ : state) {
    if (mixer.playing() < 8) {
      mixer.stop_all();
      for (engine::Cue cue : busy) mixer.play(bank[engine::cue_index(cue)], 0.8f);
    }
    mixed_voices += mixer.playing();
    mixer.mix(out.data(), kFrameSamples);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.counters["voices"] = benchmark::Counter(static_cast<double>(mixed_voices), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_MixEightCuesOneFrame)->Unit(benchmark::kMicrosecond);

void BM_SynthesiseEveryCue(benchmark::State& state) {
  for (auto _ : state) {
    engine::SoundBank bank = engine::synthesise_all(kRate);
    benchmark::DoNotOptimize(bank);
  }
}
BENCHMARK(BM_SynthesiseEveryCue)->Unit(benchmark::kMillisecond);

}  // namespace
