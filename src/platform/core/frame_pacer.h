// Keeps a window from drawing faster than its display shows: where the swap
// does not wait for the display (no vsync: some drivers, laptops, remote
// desktops) a still picture would otherwise be drawn hundreds of times a
// second for nothing. Where the swap does wait, frames already come a period
// apart and the pacer never waits; a little slack keeps it from pushing a
// frame past the display's next refresh.
#pragma once

namespace engine {

class FramePacer {
 public:
  static constexpr double kDefaultRate = 60.0;  // when the display does not say
  static constexpr double kSlack = 0.95;        // of a period: frames start no closer than this

  // The display's refresh rate in Hz; 0 or nonsense: kDefaultRate.
  void set_rate(double hz) { period_ = 1.0 / (hz >= 20.0 && hz <= 1000.0 ? hz : kDefaultRate); }
  double period() const { return period_; }
  // A frame starts at `now` (seconds, any origin): how long to wait first.
  double wait_before(double now) const {
    if (!started_) return 0.0;
    const double wait = last_start_ + period_ * kSlack - now;
    return wait > 0.0 ? wait : 0.0;
  }
  // The frame started at `now` (after the wait).
  void started(double now) {
    last_start_ = now;
    started_ = true;
  }
  // After a pause: the next frame starts at once.
  void restart() { started_ = false; }

 private:
  double period_ = 1.0 / kDefaultRate;
  double last_start_ = 0.0;
  bool started_ = false;
};

}  // namespace engine
