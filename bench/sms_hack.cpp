// The phone pattern hack headless: one frame of play with the finger down,
// sliding between two connected dots, so the dots under it are looked up
// along its path and the line is laid out again every frame.
#include <benchmark/benchmark.h>

#include <glm/glm.hpp>

#include "level_bench.h"
#include "levels/security/sms_hack.h"
#include "platform/ui/rect_transform.h"
#include "scenes/sms_hack_scene.h"

namespace {

void BM_PatternFrameWhileSliding(benchmark::State& state) {
  bench::QuietLog quiet;
  engine::Engine game;
  auto* manager = bench::start_level<SmsHack_LevelManager>(game, scenes::kSmsHackScene);
  game.step(bench::kDt);  // the removed dots are gone
  std::vector<glm::vec2> dots;
  for (const auto& dot : manager->Pattern) {
    if (dot) dots.push_back(engine::ui_screen_rect(*dot).center());
  }
  // Down on the first dot and over to the second; then to and fro between them.
  game.pointer().push_down(dots[0]);
  game.step(bench::kDt);
  for (int i = 1; i <= 10; ++i) {
    game.pointer().push_move(glm::mix(dots[0], dots[1], static_cast<float>(i) / 10.0f));
    game.step(bench::kDt);
  }
  if (manager->Connections.size() != 2) state.SkipWithError("the slide did not connect the two dots");
  float t = 1.0f, step = -0.05f;
  for (auto _ : state) {
    t += step;
    if (t >= 1.0f || t <= 0.0f) step = -step;
    game.pointer().push_move(glm::mix(dots[0], dots[1], t));
    game.step(bench::kDt);
  }
}
BENCHMARK(BM_PatternFrameWhileSliding)->Unit(benchmark::kMicrosecond);

}  // namespace
