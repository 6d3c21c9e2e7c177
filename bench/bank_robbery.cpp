// The bank robbery headless: one frame of play while the robber looks around,
// his radar sweeping in and out of the alarm area and buttons lighting.
#include <benchmark/benchmark.h>

#include "app/game_setup.h"
#include "levels/security/bank_robbery.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "scenes/bank_robbery_scene.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

void BM_RobberyFrameWhileTheRobberLooksAround(benchmark::State& state) {
  engine::Log::set_echo_to_stderr(false);
  engine::Engine game;
  bankday::setup_game(game);
  game.load_scene_now(scenes::kBankRobberyScene);
  game.step(kDt);
  auto* manager = game.find_first<RobberyLevel_Manager>();
  manager->InitGame();
  for (int i = 0; i < 120; ++i) game.step(kDt);  // he has started turning
  if (!manager->init || !manager->radar()) state.SkipWithError("the robbery did not start");
  for (auto _ : state) game.step(kDt);
  engine::Log::set_echo_to_stderr(true);
}
BENCHMARK(BM_RobberyFrameWhileTheRobberLooksAround)->Unit(benchmark::kMicrosecond);

}  // namespace
