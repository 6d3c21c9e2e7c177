// The account login headless: one frame while the code is typed on the PIN
// pad (a key tapped every other frame, the code compared every frame).
#include <benchmark/benchmark.h>

#include "app/screen_point.h"
#include "level_bench.h"
#include "levels/security/bank_account.h"
#include "scenes/bank_account_scene.h"

namespace {

using bench::kDt;

void BM_LoginFrameWhileTyping(benchmark::State& state) {
  bench::QuietLog quiet;
  engine::Engine game;
  auto* manager = bench::start_level<BankAccount_GameManager>(game, scenes::kBankAccountScene);
  manager->BeginATM();
  for (int i = 0; i < 260; ++i) game.step(kDt);
  manager->DisplayAccountInfo();
  for (int i = 0; i < 110; ++i) game.step(kDt);
  auto key = bankday::screen_point(*game.find("Key7"));
  auto esc = bankday::screen_point(*game.find("Esc"));
  if (!key || !esc) state.SkipWithError("the pad is not on the screen");
  int frame = 0;
  for (auto _ : state) {
    // Four sevens, then Esc: the typing never matches and never rests the pad.
    const glm::vec2 at = (frame / 2) % 5 == 4 ? *esc : *key;
    if (frame % 2 == 0) game.pointer().push_down(at);
    else game.pointer().push_up(at);
    game.step(kDt);
    ++frame;
  }
}
BENCHMARK(BM_LoginFrameWhileTyping)->Unit(benchmark::kMicrosecond);

}  // namespace
