// The customer verification headless: one frame while a customer walks off
// and the next walks in (two tweens, the verdict's sequences, the hint).
#include <benchmark/benchmark.h>

#include "level_bench.h"
#include "levels/teller/bank_verify.h"
#include "scenes/bank_verify_scene.h"

namespace {

using bench::kDt;

void BM_VerifyFrameBetweenCustomers(benchmark::State& state) {
  bench::QuietLog quiet;
  engine::Engine game;
  auto* level = bench::start_level<Tollbrook::BankVerify>(game, scenes::kBankVerifyScene);
  level->GamePlay(0);
  for (int i = 0; i < 130; ++i) game.step(kDt);
  level->Pass("correct");
  for (int i = 0; i < 60 * 3 + 10; ++i) game.step(kDt);  // the first walks off, the second walks in
  for (auto _ : state) game.step(kDt);
}
BENCHMARK(BM_VerifyFrameBetweenCustomers)->Unit(benchmark::kMicrosecond);

}  // namespace
