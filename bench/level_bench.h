// Shared set-up for benchmarks of one level: the whole game headless, the
// scene loaded by name and started, with the log kept off stderr while the
// benchmark runs.
#pragma once

#include <string_view>

#include "app/game_setup.h"
#include "platform/base/log.h"
#include "platform/core/engine.h"

namespace bench {

inline constexpr float kDt = 1.0f / 60.0f;

class QuietLog {
 public:
  QuietLog() { engine::Log::set_echo_to_stderr(false); }
  ~QuietLog() { engine::Log::set_echo_to_stderr(true); }
};

// Loads the scene into `game` and runs its first frame; its component T.
template <class T>
T* start_level(engine::Engine& game, std::string_view scene) {
  bankday::setup_game(game);
  game.load_scene_now(scene);
  game.step(kDt);
  return game.find_first<T>();
}

}  // namespace bench
