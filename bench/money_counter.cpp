// The money counter headless: one frame of play in a round, the stack
// sinking, the bundle out and a finger tapping a basket with another number
// (both of the level's rays cast, the counter reset and shown again).
#include <benchmark/benchmark.h>

#include "app/game_setup.h"
#include "app/screen_point.h"
#include "levels/cash/money_counter.h"
#include "platform/base/log.h"
#include "platform/core/engine.h"
#include "platform/ui/graphic.h"
#include "scenes/money_counter_scene.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

void tap(engine::Engine& game, const engine::GameObject& o) {
  const glm::vec2 at = bankday::screen_point(o).value_or(glm::vec2(0.0f));
  game.pointer().push_down(at);
  game.step(kDt);
  game.pointer().push_up(at);
  game.step(kDt);
}

void BM_CounterFrameInARound(benchmark::State& state) {
  engine::Log::set_echo_to_stderr(false);
  engine::Engine game;
  bankday::setup_game(game);
  game.load_scene_now(scenes::kMoneyCounterScene);
  game.step(kDt);
  auto* manager = game.find_first<MoneyCounter_GameManager>();
  game.find("BeginATM")->get<engine::Button>()->click();
  game.step(kDt);
  tap(game, *manager->Button);
  for (int i = 0; i < 150; ++i) game.step(kDt);
  if (!manager->recentCollectable) state.SkipWithError("no bundle came out");
  const engine::GameObject* other = nullptr;
  for (BasketSpot* b : game.find_all<BasketSpot>()) {
    if (b->value != manager->countingRound1) other = &b->game_object();
  }
  if (!other) other = &game.find_first<BasketSpot>()->game_object();
  const glm::vec2 at = bankday::screen_point(*other).value_or(glm::vec2(0.0f));
  bool down = false;
  for (auto _ : state) {
    if (down) {
      game.pointer().push_up(at);
    } else {
      game.pointer().push_down(at);
    }
    down = !down;
    game.step(kDt);
  }
  engine::Log::set_echo_to_stderr(true);
}
BENCHMARK(BM_CounterFrameInARound)->Unit(benchmark::kMicrosecond);

}  // namespace
