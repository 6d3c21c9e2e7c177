// The drive-through headless: one frame with six notes in flight to the tray
// and a tween on the car.
#include <benchmark/benchmark.h>

#include "level_bench.h"
#include "levels/teller/drive_thru.h"
#include "scenes/drive_thru_scene.h"

namespace {

using bench::kDt;

void BM_DriveThruFrameWithNotesInFlight(benchmark::State& state) {
  bench::QuietLog quiet;
  engine::Engine game;
  auto* level = bench::start_level<Tollbrook::DriveThruMgr>(game, scenes::kDriveThruScene);
  level->NewRound();
  level->Check();  // nothing on the tracker yet: the notes open at once
  // Every 50 frames a new round: the car sets off again and six fresh notes
  // leave the counter (a note takes 66 frames to land, so six are always up).
  auto relaunch = [&] {
    level->NewRound();
    level->Check();
    for (const auto& note : level->selectableCashControllers) note->Clicked();
  };
  relaunch();
  int frame = 0;
  for (auto _ : state) {
    game.step(kDt);
    if (++frame % 50 == 0) {
      state.PauseTiming();
      relaunch();
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_DriveThruFrameWithNotesInFlight)->Unit(benchmark::kMicrosecond);

}  // namespace
