// Turns a device clock (seconds, any origin) into frame times for
// Engine::step: the real time since the previous frame, clamped so a stall
// cannot fling objects, and a nominal first frame after a start or a pause so
// that resuming never jumps. Windows and the browser loop share it.
#pragma once

namespace engine {

class FrameClock {
 public:
  static constexpr double kMaxFrameTime = 1.0 / 20.0;
  static constexpr double kFirstFrameTime = 1.0 / 60.0;

  // Frame time for the frame that starts at `now`.
  float tick(double now);
  // After a pause: the next tick counts as a first frame again.
  void restart() { started_ = false; }

 private:
  double last_ = 0.0;
  bool started_ = false;
};

}  // namespace engine
