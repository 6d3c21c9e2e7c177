/*
 * Measures time between ticks, giving zero rather than a negative step when the clock runs
 * backwards.
 */
#include "platform/core/frame_clock.h"

#include <algorithm>

namespace engine {

float FrameClock::tick(double now) {
  double dt = started_ ? std::clamp(now - last_, 0.0, kMaxFrameTime) : kFirstFrameTime;
  started_ = true;
  last_ = now;
  return static_cast<float>(dt);
}

}  // namespace engine
