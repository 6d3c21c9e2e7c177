// The renderer on this machine's GL (Mesa's software rasteriser in CI): one
// frame of the showcase at 1280x720 (step, draw, finish), the draw alone, a
// cold start: context, renderer, scene and the first finished picture; and a
// frame of the coin collector with its heaps and the vacuum over one; and the
// draw alone of each scene of the build list at 1920x1080 as it first shows,
// to compare the levels' costs (Arg: the build index); and beside it the
// scene pass's look through every object for what it draws, alone, to set
// its cost against the draw's.
#include <benchmark/benchmark.h>

#include "app/game_setup.h"
#include "platform/core/engine.h"
#include "platform/gl/gl.h"
#include "platform/gl/renderer.h"
#include "platform/render/camera.h"
#include "platform/render/contact_shadow.h"
#include "platform/render/idle_motion.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particles.h"
#include "platform/render/sprite.h"
#include "platform/ui/graphic.h"
#include "platform/render/post_effect.h"
#include "platform/sdl/gl_window.h"
#include "scenes/money_collector_scene.h"
#include "scenes/showcase.h"

namespace {

constexpr glm::ivec2 kSize{1280, 720};
constexpr float kDt = 1.0f / 60.0f;

void load_showcase(engine::Engine& e) {
  e.add_extra_scene({std::string(scenes::kShowcaseScene), scenes::build_showcase_scene});
  e.load_scene_now(scenes::kShowcaseScene);
}

// What to leave out, to see what each part costs.
enum Variant { kWhole = 0, kNoCameraEffects = 1, kNoBlurPanel = 2 };

// A context and a renderer drawing offscreen; false (the run skipped) without one.
bool open(benchmark::State& state, engine::GlWindow& window, engine::gl::Renderer& renderer) {
  if (!window.open("bench", {16, 16}, SDL_WINDOW_HIDDEN, true) || !renderer.init()) {
    state.SkipWithError(window.error().c_str());
    return false;
  }
  renderer.set_offscreen(true);
  return true;
}

void frames(benchmark::State& state, bool step) {
  engine::GlWindow window;
  engine::gl::Renderer renderer;
  if (!open(state, window, renderer)) return;
  engine::Engine e({.screen_size = kSize});
  load_showcase(e);
  const auto variant = static_cast<Variant>(state.range(0));
  if (variant == kNoCameraEffects) {
    for (auto* effect : e.find_all<engine::PostEffect>()) effect->set_enabled(false);
  }
  if (variant == kNoBlurPanel) e.find("BlurPanel")->set_active(false);
  for (int i = 0; i < 30; ++i) e.step(kDt);  // particles under way
  for (auto _ : state) {
    if (step) e.step(kDt);
    renderer.render(e, kSize);
    glFinish();
  }
  state.counters["draw_calls"] = renderer.stats().draw_calls;
  state.counters["triangles"] = renderer.stats().triangles;
}

void ShowcaseFrame(benchmark::State& state) { frames(state, true); }
void ShowcaseDrawOnly(benchmark::State& state) { frames(state, false); }

void FirstFrame(benchmark::State& state) {
  for (auto _ : state) {
    engine::GlWindow window;
    engine::gl::Renderer renderer;
    if (!open(state, window, renderer)) return;
    engine::Engine e({.screen_size = kSize});
    load_showcase(e);
    e.step(kDt);
    renderer.render(e, kSize);
    benchmark::DoNotOptimize(renderer.read_pixels());
  }
}

void CoinCollectorFrame(benchmark::State& state) {
  engine::GlWindow window;
  engine::gl::Renderer renderer;
  if (!open(state, window, renderer)) return;
  engine::Engine e({.screen_size = kSize});
  bankday::setup_game(e);
  e.load_scene_now(scenes::kMoneyCollectorScene);
  e.step(kDt);
  e.find("InitGame")->get<engine::Button>()->click();
  e.find("CollectorUI_OnClick:Gold")->call("CollectorUI_OnClick");
  const glm::vec3 s = engine::Camera::main(e)->world_to_screen(e.find("StartPlateGold")->transform().position());
  e.pointer().push_down({s.x, s.y});
  for (int i = 0; i < 30; ++i) e.step(kDt);
  for (auto _ : state) {
    e.step(kDt);
    renderer.render(e, kSize);
    glFinish();
  }
  state.counters["draw_calls"] = renderer.stats().draw_calls;
  state.counters["triangles"] = renderer.stats().triangles;
}

void LevelDraw(benchmark::State& state) {
  constexpr glm::ivec2 kFullHd{1920, 1080};
  engine::GlWindow window;
  engine::gl::Renderer renderer;
  if (!open(state, window, renderer)) return;
  engine::Engine e({.screen_size = kFullHd});
  bankday::setup_game(e);
  e.load_scene_now(static_cast<int>(state.range(0)));
  for (int i = 0; i < 30; ++i) e.step(kDt);
  state.SetLabel(e.active_scene_name());
  for (auto _ : state) {
    renderer.render(e, kFullHd);
    glFinish();
  }
  state.counters["draw_calls"] = renderer.stats().draw_calls;
  state.counters["triangles"] = renderer.stats().triangles;
}

// What the scene pass finds each drawn frame before it draws: each kind of
// thing it draws or that moves the drawing, looked for through every object
// (Arg 0: find_all, as it did) or from the engine's kept lists (Arg 1: all,
// as it does), with nothing made or destroyed in between.
template <class T>
size_t live(const engine::Engine& e, bool kept) {
  size_t n = 0;
  if (kept) {
    for (const T* t : e.all<T>()) n += t->is_active_and_enabled();
  } else {
    for (const T* t : e.find_all<T>()) n += t->is_active_and_enabled();
  }
  return n;
}

void LevelScan(benchmark::State& state) {
  engine::Engine e({.screen_size = {1920, 1080}});
  bankday::setup_game(e);
  e.load_scene_now(static_cast<int>(state.range(0)));
  for (int i = 0; i < 30; ++i) e.step(kDt);
  state.SetLabel(e.active_scene_name());
  const bool kept = state.range(1) != 0;
  for (auto _ : state) {
    size_t found = live<engine::IdleMotion>(e, kept) + live<engine::ContactShadow>(e, kept) +
                   live<engine::MeshRenderer>(e, kept) + live<engine::SpriteRenderer>(e, kept) +
                   live<engine::TextMesh>(e, kept) + live<engine::ParticleSystem>(e, kept);
    benchmark::DoNotOptimize(found);
  }
  state.counters["objects"] = static_cast<double>(e.objects().size());
}

}  // namespace

BENCHMARK(LevelScan)->Unit(benchmark::kMicrosecond)->ArgsProduct({benchmark::CreateDenseRange(1, 11, 1), {0, 1}});
BENCHMARK(LevelDraw)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime()->DenseRange(1, 11);
BENCHMARK(CoinCollectorFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(ShowcaseFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0)->Arg(kWhole);
BENCHMARK(ShowcaseDrawOnly)->Unit(benchmark::kMillisecond)->MinTime(2.0)->Arg(kWhole)->Arg(kNoCameraEffects)->Arg(kNoBlurPanel);
BENCHMARK(FirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5);
