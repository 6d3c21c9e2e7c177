/*
 * Lets a frame rest only if one was drawn before, its key matches and the pointer is idle;
 * otherwise it stores the new key and counts the frame as drawn.
 */
#include "platform/render/rest_when_still.h"

#include "platform/core/engine.h"
#include "platform/render/picture_key.h"

namespace engine {

bool RestWhenStill::should_draw(Engine& engine, glm::ivec2 framebuffer) {
  const uint64_t key = picture_key(engine, framebuffer);
  const Pointer& pointer = engine.pointer();
  const bool touched = pointer.held() || pointer.pressed() || pointer.released();
  resting_ = drawn_ && key == key_ && !touched;
  if (resting_) {
    ++rested_frames_;
    return false;
  }
  drawn_ = true;
  key_ = key;
  ++drawn_frames_;
  return true;
}

}  // namespace engine
