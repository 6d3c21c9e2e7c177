// Test helper: how many levels of the build list pay the end-of-level reward
// (their scene holds a RewardingLevel), so a test of the whole list knows the
// money and day it must end on however many levels the list holds. It loads
// every level into the given engine (the one the test is running: timed
// sequences belong to the engine most recently made) and leaves the last one
// loaded.
#pragma once

#include "frame/rewarding_level.h"
#include "platform/core/engine.h"

namespace testing_support {

inline int rewarded_levels(engine::Engine& game) {
  int rewarded = 0;
  for (int index = 1; index < game.scene_count(); ++index) {
    game.load_scene_now(index);
    rewarded += game.find_first<RewardingLevel>() != nullptr;
  }
  return rewarded;
}

}  // namespace testing_support
