// The bank robbery headless: one frame of play while the robber looks around,
// his radar sweeping in and out of the alarm area and buttons lighting.
#include <benchmark/benchmark.h>

#include "level_bench.h"
#include "levels/security/bank_robbery.h"
#include "scenes/bank_robbery_scene.h"

namespace {

void BM_RobberyFrameWhileTheRobberLooksAround(benchmark::State& state) {
  bench::QuietLog quiet;
  engine::Engine game;
  auto* manager = bench::start_level<RobberyLevel_Manager>(game, scenes::kBankRobberyScene);
  manager->InitGame();
  for (int i = 0; i < 120; ++i) game.step(bench::kDt);  // he has started turning
  if (!manager->init || !manager->radar()) state.SkipWithError("the robbery did not start");
  for (auto _ : state) game.step(bench::kDt);
}
BENCHMARK(BM_RobberyFrameWhileTheRobberLooksAround)->Unit(benchmark::kMicrosecond);

}  // namespace
