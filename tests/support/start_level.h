// One way for a test to start a level: load its scene, run the first frame,
// find its manager, and fail the test (not silently) when either is missing.
#pragma once

#include <gtest/gtest.h>

#include <string_view>

#include "platform/core/engine.h"

namespace testing_support {

// Loads the scene and runs its first frame, so its level has started; the
// scene's component T (its level manager). A scene that is not there or
// holds no T fails the test and gives null.
template <class T>
T* start_level(engine::Engine& game, std::string_view scene, float dt) {
  if (!game.load_scene_now(scene)) {
    ADD_FAILURE() << "no scene named " << scene;
    return nullptr;
  }
  game.step(dt);
  T* found = game.find_first<T>();
  if (!found) ADD_FAILURE() << scene << " holds no such component";
  return found;
}

}  // namespace testing_support
