// The vault lock headless: one frame while the wheels are being dialled (a tap
// on an arrow every other frame, the code compared every frame).
#include <benchmark/benchmark.h>

#include "app/screen_point.h"
#include "level_bench.h"
#include "levels/security/bank_lock.h"
#include "scenes/bank_lock_scene.h"

namespace {

using bench::kDt;

void BM_VaultFrameWhileDialling(benchmark::State& state) {
  bench::QuietLog quiet;
  engine::Engine game;
  auto* manager = bench::start_level<BankLock_GameManager>(game, scenes::kBankLockScene);
  manager->Begin_Unlocking();
  for (int i = 0; i < 90; ++i) game.step(kDt);
  // The code can never show while the benchmark dials: it compares every frame.
  manager->digit1 = 99;
  auto up = bankday::screen_point(*game.find("UpArrow[1]"));
  auto down = bankday::screen_point(*game.find("DownArrow[1]"));
  if (!up || !down) state.SkipWithError("the arrows are not on the screen");
  int frame = 0;
  for (auto _ : state) {
    const glm::vec2 at = (frame / 2) % 2 ? *down : *up;
    if (frame % 2 == 0) game.pointer().push_down(at);
    else game.pointer().push_up(at);
    game.step(kDt);
    ++frame;
  }
}
BENCHMARK(BM_VaultFrameWhileDialling)->Unit(benchmark::kMicrosecond);

}  // namespace
