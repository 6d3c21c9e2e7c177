// The banknote sorting level headless: one frame of play with a note held and
// nine on the table, and a whole autoplay run from boot to the next-level panel.
#include <benchmark/benchmark.h>

#include "app/autoplay.h"
#include "level_bench.h"
#include "levels/cash/money_sorting.h"
#include "platform/render/camera.h"
#include "scenes/money_sorting_scene.h"

namespace {

using bench::kDt;

void BM_SortingFrameWhileDragging(benchmark::State& state) {
  bench::QuietLog quiet;
  engine::Engine game;
  bench::start_level<MoneySorting_GameManager>(game, scenes::kMoneySortingScene)->InitGame();
  game.step(kDt);
  SortItem* note = nullptr;  // a banknote, not a tray's colour tag
  for (SortItem* item : game.find_all<SortItem>()) {
    if (!item->game_object().get<SortingSpot>()) note = item;
  }
  const glm::vec3 s = engine::Camera::main(game)->world_to_screen(note->transform().position());
  game.pointer().push_down({s.x, s.y});
  game.step(kDt);
  if (!game.find_first<MoneySorting_GameManager>()->hitObj) state.SkipWithError("the press picked no note");
  float wobble = 0.0f;
  for (auto _ : state) {
    wobble = wobble > 20.0f ? -20.0f : wobble + 1.0f;
    game.pointer().push_move({s.x + wobble, s.y});
    game.step(kDt);
  }
}
BENCHMARK(BM_SortingFrameWhileDragging)->Unit(benchmark::kMicrosecond);

void BM_AutoplayBootToPanel(benchmark::State& state) {
  bench::QuietLog quiet;
  long long frames = 0;
  for (auto _ : state) {
    engine::Engine game;
    bankday::setup_game(game);
    game.load_scene_now(0);
    bankday::Autoplay bot(game);
    while (bot.tick()) {
      game.step(kDt);
      ++frames;
    }
    if (!bot.succeeded()) state.SkipWithError(bot.failure().c_str());
  }
  state.counters["game_seconds_per_run"] = static_cast<double>(frames) * kDt / static_cast<double>(state.iterations());
}
BENCHMARK(BM_AutoplayBootToPanel)->Unit(benchmark::kMillisecond);

}  // namespace
