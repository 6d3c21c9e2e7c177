// The ATM level headless: one frame while the check is being signed (a
// stroke in progress over the signing area, the keypad and screens live).
#include <benchmark/benchmark.h>

#include "app/game_setup.h"
#include "app/screen_point.h"
#include "levels/teller/atm.h"
#include "platform/base/log.h"
#include "platform/core/engine.h"
#include "scenes/atm_scene.h"
#include "signing.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

void tap(engine::Engine& game, const std::string& name) {
  const glm::vec2 at = bankday::screen_point(*game.find(name)).value_or(glm::vec2(0.0f));
  game.pointer().push_down(at);
  game.step(kDt);
  game.pointer().push_up(at);
  game.step(kDt);
}

void BM_AtmFrameWhileSigning(benchmark::State& state) {
  engine::Log::set_echo_to_stderr(false);
  engine::Engine game;
  bankday::setup_game(game);
  game.load_scene_now(scenes::kAtmScene);
  game.step(kDt);
  auto* atm = game.find_first<ATM_GameManager>();
  atm->BeginATM();
  for (int i = 0; i < 60 * 5; ++i) game.step(kDt);
  const std::vector<int> pin = atm->arr_pinCode;
  for (int d : pin) tap(game, "Key" + std::to_string(d));
  tap(game, "Enter_keyCap");
  tap(game, "Enter_keyCap");
  for (int i = 0; i < 70; ++i) game.step(kDt);
  bench_support::frames_while_signing(state, game, atm->drawer.get());
  engine::Log::set_echo_to_stderr(true);
}
BENCHMARK(BM_AtmFrameWhileSigning)->Unit(benchmark::kMicrosecond);

}  // namespace
