// What recording a run costs a frame: a still frame (nothing to note), and a
// dragging finger's frame (one move noted) against the same frame unrecorded.
// A million frames each, about four and a half hours of play at 60 a second.
#include <benchmark/benchmark.h>

#include "app/recording.h"
#include "platform/core/engine.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kFrames = 1000000;

void BM_RecordStillFrame(benchmark::State& state) {
  engine::Engine e;
  bankday::Recorder recorder(e, 1);
  for (auto _ : state) recorder.before_step(kFrame);
  benchmark::DoNotOptimize(recorder.text().size());
}
BENCHMARK(BM_RecordStillFrame)->Iterations(kFrames);

// The finger's move and the pointer's sampling, with or without the recorder.
void drag_frames(benchmark::State& state, bool record) {
  engine::Engine e;
  std::unique_ptr<bankday::Recorder> recorder = record ? std::make_unique<bankday::Recorder>(e, 1) : nullptr;
  e.pointer().push_down({10, 10});
  float x = 10.0f;
  for (auto _ : state) {
    e.pointer().push_move({x, 20.0f});
    x = x > 800.0f ? 10.0f : x + 1.0f;
    if (recorder) recorder->before_step(kFrame);
    e.pointer().sample();
    benchmark::DoNotOptimize(e.pointer().position());
  }
}
void BM_DragFrameUnrecorded(benchmark::State& state) { drag_frames(state, false); }
void BM_DragFrameRecorded(benchmark::State& state) { drag_frames(state, true); }
BENCHMARK(BM_DragFrameUnrecorded)->Iterations(kFrames);
BENCHMARK(BM_DragFrameRecorded)->Iterations(kFrames);

}  // namespace
