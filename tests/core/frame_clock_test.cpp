#include <gtest/gtest.h>

#include "platform/core/frame_clock.h"

using engine::FrameClock;

namespace {

// Sum of the frame times a clock hands out over `seconds` of real time at `hz`.
double game_time_over(double seconds, double hz) {
  FrameClock clock;
  double sum = 0.0;
  const int frames = static_cast<int>(seconds * hz + 0.5);
  for (int i = 0; i <= frames; ++i) sum += clock.tick(100.0 + i / hz);
  return sum - FrameClock::kFirstFrameTime;  // the first frame has no previous one
}

}  // namespace

TEST(FrameClock, GameRunsAtTheSameSpeedAtAnyRefreshRate) {
  for (double hz : {30.0, 60.0, 120.0, 144.0, 240.0}) {
    EXPECT_NEAR(game_time_over(3.0, hz), 3.0, 1e-4) << hz << " Hz";
  }
}

TEST(FrameClock, FirstFrameAndStallsAndBackwardsClock) {
  FrameClock clock;
  EXPECT_FLOAT_EQ(clock.tick(5000.0), FrameClock::kFirstFrameTime);
  EXPECT_FLOAT_EQ(clock.tick(5000.008), 0.008f);
  // A two-second stall (garbage collection, a debugger) is cut to the limit.
  EXPECT_FLOAT_EQ(clock.tick(5002.008), FrameClock::kMaxFrameTime);
  // A clock that steps back gives an empty frame, never a negative one.
  EXPECT_FLOAT_EQ(clock.tick(5001.0), 0.0f);
  EXPECT_FLOAT_EQ(clock.tick(5001.016), 0.016f);
}

TEST(FrameClock, ResumingAfterAPauseDoesNotJump) {
  FrameClock clock;
  clock.tick(1.0);
  clock.tick(1.016);
  clock.restart();  // tab hidden for a minute
  EXPECT_FLOAT_EQ(clock.tick(61.0), FrameClock::kFirstFrameTime);
  EXPECT_FLOAT_EQ(clock.tick(61.010), 0.010f);
}
