// Per-frame costs of the screen UI hit list, a drawing canvas stroke and
// particle simulation, at sizes a busy level reaches.
#include <benchmark/benchmark.h>

#include "platform/core/engine.h"
#include "platform/draw/drawing_canvas.h"
#include "platform/render/camera.h"
#include "platform/render/particles.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_input.h"

using namespace engine;

namespace {

// A HUD of 300 images in nested panels, hit-tested at one point.
void BM_UiElementsAt(benchmark::State& state) {
  Engine e;
  GameObject& root = e.create("Canvas");
  root.add<Canvas>();
  for (int panel = 0; panel < 30; ++panel) {
    GameObject& p = e.create("Panel", &root);
    p.add<RectTransform>().place({0, 0}, {static_cast<float>(panel * 40), 100.0f}, {400, 400}, {0, 0});
    p.add<Image>();
    for (int i = 0; i < 9; ++i) {
      GameObject& item = e.create("Item", &p);
      item.add<RectTransform>().place({0, 0}, {static_cast<float>(i * 40), 20.0f}, {40, 40}, {0, 0});
      item.add<Image>();
    }
  }
  for (auto _ : state) benchmark::DoNotOptimize(ui_elements_at(e, {620.0f, 140.0f}));
}
BENCHMARK(BM_UiElementsAt);

// One frame of a fast stroke across a 512 x 256 canvas (eight path points).
void BM_CanvasStrokeFrame(benchmark::State& state) {
  Engine e;
  GameObject& cam = e.create("Main Camera");
  cam.transform().local_position = {0, 0, -10};
  cam.add<Camera>();
  GameObject& check = e.create("Check");
  check.transform().local_scale = {4, 2, 1};
  check.add<DrawingCanvas>();
  const float dt = 1.0f / 60.0f;
  e.pointer().push_down({800, 540});  // the check spans about x 773..1147 on screen
  e.step(dt);
  if (!check.get<DrawingCanvas>()->painting()) state.SkipWithError("the press missed the canvas");
  float x = 800.0f;
  for (auto _ : state) {
    for (int i = 0; i < 8; ++i) {
      x = x > 1120.0f ? 800.0f : x + 6.0f;
      e.pointer().push_move({x, 540.0f + static_cast<float>(i % 3) * 10.0f});
    }
    e.step(dt);
  }
}
BENCHMARK(BM_CanvasStrokeFrame);

// One Effects step of a looping system holding about state.range(0) particles.
void BM_ParticleStep(benchmark::State& state) {
  Engine e;
  GameObject& fx = e.create("FX");
  auto& system = fx.add<ParticleSystem>();
  particles::confetti(system);
  system.max_particles = static_cast<int>(state.range(0));
  system.start_lifetime = {1e9f, 1e9f};  // nobody dies however long it runs
  system.emit(system.max_particles);
  for (auto _ : state) system.simulate(1.0f / 60.0f);
  state.counters["particles"] = system.particle_count();
}
BENCHMARK(BM_ParticleStep)->Arg(160)->Arg(2000);

}  // namespace
