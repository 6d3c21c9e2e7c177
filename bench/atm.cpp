// The ATM level headless: one frame while the check is being signed (a
// stroke in progress over the signing area, the keypad and screens live).
#include <benchmark/benchmark.h>

#include "app/game_setup.h"
#include "app/screen_point.h"
#include "levels/teller/atm.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "scenes/atm_scene.h"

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
  if (!atm->drawer->active_in_hierarchy()) state.SkipWithError("the signing area did not open");
  const engine::Transform& guide = *atm->drawer->transform().find_child("GuideLine");
  const engine::Camera& camera = *engine::Camera::main(game);
  const glm::vec2 left(camera.world_to_screen(guide.transform_point({-0.45f, 0.0f, 0.0f})));
  const glm::vec2 right(camera.world_to_screen(guide.transform_point({0.45f, 0.0f, 0.0f})));
  game.pointer().push_down(left);
  game.step(kDt);
  float u = 0.0f, step = 0.02f;
  for (auto _ : state) {
    // Back and forth along the line, never lifted: every frame paints.
    u += step;
    if (u > 1.0f || u < 0.0f) step = -step;
    game.pointer().push_move(glm::mix(left, right, u) + glm::vec2(0.0f, 6.0f * (u - 0.5f)));
    game.step(kDt);
  }
  engine::Log::set_echo_to_stderr(true);
}
BENCHMARK(BM_AtmFrameWhileSigning)->Unit(benchmark::kMicrosecond);

}  // namespace
