// Contract signing headless: one frame while a contract is being signed (a
// stroke in progress over the signing area, the customer and bar in place).
#include <benchmark/benchmark.h>

#include "app/game_setup.h"
#include "levels/teller/sign_contract.h"
#include "platform/base/log.h"
#include "platform/core/engine.h"
#include "scenes/sign_contract_scene.h"
#include "signing.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

void BM_ContractFrameWhileSigning(benchmark::State& state) {
  engine::Log::set_echo_to_stderr(false);
  engine::Engine game;
  bankday::setup_game(game);
  game.load_scene_now(scenes::kSignContractScene);
  game.step(kDt);
  auto* level = game.find_first<SignContract_GameManager>();
  level->Begin_SignigContracts();
  for (int i = 0; i < 60 * 5; ++i) game.step(kDt);
  bench_support::frames_while_signing(state, game, level->drawer.get());
  engine::Log::set_echo_to_stderr(true);
}
BENCHMARK(BM_ContractFrameWhileSigning)->Unit(benchmark::kMicrosecond);

}  // namespace
