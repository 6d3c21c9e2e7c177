// Frame cost of animators and tweens: 500 animated objects, 500 tweened
// objects, and both together, one engine frame per iteration.
#include <benchmark/benchmark.h>

#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/tween/tween.h"

namespace {

constexpr int kCount = 500;
constexpr float kDt = 1.0f / 60.0f;

struct Counter : engine::Component {
  Counter() { bind("Beat", [this] { ++beats; }); }
  int beats = 0;
};

// Each animator loops a clip that moves and turns its object, swings a child
// and calls one event per loop.
void add_animators(engine::Engine& e) {
  auto clip = std::make_shared<engine::AnimationClip>("Bob", 1.0f, true);
  clip->position("", {{0, {0, 0, 0}}, {0.5f, {0, 1, 0}}, {1, {0, 0, 0}}})
      .euler("", {{0, {0, 0, 0}}, {1, {0, 360, 0}}})
      .euler("Arm", {{0, {0, 0, -30}}, {0.5f, {0, 0, 30}}, {1, {0, 0, -30}}})
      .event(0.5f, "Beat");
  for (int i = 0; i < kCount; ++i) {
    engine::GameObject& o = e.create("animated");
    e.create("Arm", &o);
    o.add<Counter>();
    auto& a = o.add<engine::Animator>();
    a.add_state("Bob", clip, 0.5f + 0.001f * static_cast<float>(i));
  }
}

// Each tween follows a three-point path slowly enough never to finish.
void add_tweens(engine::Engine& e) {
  auto& tweens = e.service<engine::Tween>();
  for (int i = 0; i < kCount; ++i) {
    engine::GameObject& o = e.create("tweened");
    const float x = static_cast<float>(i);
    tweens.move_along(o, {{x, 0, 0}, {x, 5, 0}, {x, 5, 9}}, 1e6f, 0.0f, engine::Ease::InOutSine)
        .on_complete(nullptr, "Never");
  }
}

void run_frames(benchmark::State& state, engine::Engine& e) {
  e.step(kDt);  // first frame: starts and state entries
  for (auto _ : state) {
    e.step(kDt);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_Animators500(benchmark::State& state) {
  engine::Engine e;
  add_animators(e);
  run_frames(state, e);
}
BENCHMARK(BM_Animators500);

void BM_Tweens500(benchmark::State& state) {
  engine::Engine e;
  add_tweens(e);
  run_frames(state, e);
}
BENCHMARK(BM_Tweens500);

void BM_Animators500AndTweens500(benchmark::State& state) {
  engine::Engine e;
  add_animators(e);
  add_tweens(e);
  run_frames(state, e);
}
BENCHMARK(BM_Animators500AndTweens500);

// The same objects with nothing animating them: what the frame costs anyway.
void BM_EmptyFrame1000Objects(benchmark::State& state) {
  engine::Engine e;
  for (int i = 0; i < 2 * kCount; ++i) e.create("still");
  run_frames(state, e);
}
BENCHMARK(BM_EmptyFrame1000Objects);

}  // namespace
