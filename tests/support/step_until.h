// Test helper: steps an engine a frame at a time until a condition holds,
// giving up after a span of game time, for levels whose moments come at
// random times (a robber's turn, a lit button).
#pragma once

#include <functional>

#include "platform/core/engine.h"

namespace testing_support {

// False when `seconds` of game time passed without the condition holding.
inline bool step_until(engine::Engine& game, const std::function<bool()>& ready, double seconds,
                       float dt = 1.0f / 60.0f) {
  const double end = game.time() + seconds;
  while (!ready()) {
    if (game.time() > end) return false;
    game.step(dt);
  }
  return true;
}

}  // namespace testing_support
