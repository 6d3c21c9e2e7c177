// The coin collector headless: one frame of play with every coin of the level
// awake (the heaps woken each frame) and the vacuum sliding over a heap of the
// chosen type with its load in the glass, as in the middle of a sweep.
#include <benchmark/benchmark.h>

#include <cmath>

#include "app/game_setup.h"
#include "levels/cash/money_collector.h"
#include "platform/base/log.h"
#include "platform/core/engine.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/ui/graphic.h"
#include "scenes/money_collector_scene.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

glm::vec2 table_point(const engine::Engine& game, glm::vec3 world) {
  world.y = 1.0f;
  const glm::vec3 s = engine::Camera::main(game)->world_to_screen(world);
  return {s.x, s.y};
}

void BM_CollectorFrameAllCoinsAwakeWhilePulling(benchmark::State& state) {
  engine::Log::set_echo_to_stderr(false);
  engine::Engine game;
  bankday::setup_game(game);
  game.load_scene_now(scenes::kMoneyCollectorScene);
  game.step(kDt);
  game.find("InitGame")->get<engine::Button>()->click();
  game.find("CollectorUI_OnClick:Silver")->call("CollectorUI_OnClick");
  const glm::vec3 heap = game.find("StartPlateSilver")->transform().position();
  game.pointer().push_down(table_point(game, heap));
  game.step(kDt);
  std::vector<engine::Rigidbody*> bodies = game.find_all<engine::Rigidbody>();
  float t = 0.0f;
  for (auto _ : state) {
    for (engine::Rigidbody* b : bodies) b->wake_up();
    t += kDt;
    game.pointer().push_move(table_point(game, heap + glm::vec3(0.5f * std::sin(t * 3.0f), 0.0f, 0.5f * std::cos(t * 2.0f))));
    game.step(kDt);
  }
  const auto* manager = game.find_first<MoneyCollector_GameManager>();
  state.counters["coins"] = static_cast<double>(bodies.size());
  state.counters["in_glass"] = static_cast<double>(manager->Coins.size());
  engine::Log::set_echo_to_stderr(true);
}
BENCHMARK(BM_CollectorFrameAllCoinsAwakeWhilePulling)->Unit(benchmark::kMicrosecond);

}  // namespace
