// The pacer waits out what is left of a display period since the last frame
// started, and never waits where frames already come a period apart.
#include "platform/core/frame_pacer.h"

#include <gtest/gtest.h>

using engine::FramePacer;

TEST(FramePacer, AFastLoopWaitsOutThePeriodAndAPacedOneNeverWaits) {
  FramePacer pacer;
  pacer.set_rate(50.0);
  EXPECT_DOUBLE_EQ(pacer.period(), 0.02);
  EXPECT_EQ(pacer.wait_before(10.0), 0.0) << "the first frame starts at once";
  pacer.started(10.0);
  struct Case {
    double now;
    double wait;
  } cases[] = {
      {10.001, 0.019 - 0.001},  // a frame drawn in 1 ms: the rest of the period, less the slack
      {10.019, 0.0},            // the slack: no wait within the last twentieth
      {10.020, 0.0},            // a display that paces by itself
      {10.5, 0.0},              // a slow frame
  };
  for (const Case& c : cases) EXPECT_NEAR(pacer.wait_before(c.now), c.wait, 1e-9) << c.now;
  pacer.restart();
  EXPECT_EQ(pacer.wait_before(10.001), 0.0) << "after a pause";
}

TEST(FramePacer, ADisplayThatGivesNoRateIsTakenAtSixtyHertz) {
  FramePacer pacer;
  for (double hz : {0.0, -5.0, 1e9, 5.0}) {
    pacer.set_rate(hz);
    EXPECT_DOUBLE_EQ(pacer.period(), 1.0 / 60.0) << hz;
  }
  pacer.set_rate(144.0);
  EXPECT_DOUBLE_EQ(pacer.period(), 1.0 / 144.0);
}
