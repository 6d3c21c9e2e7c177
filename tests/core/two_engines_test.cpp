// Two engines in one process (tests, tools) keep apart: each sequence waits on
// its own engine's clock, and the older engine plays on when the newer one is
// destroyed.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "core/probe.h"
#include "platform/core/engine.h"
#include "support/log_capture.h"

using testing_support::Trace;

namespace {

class Waiter : public engine::Component {
 public:
  Trace* trace = nullptr;
  std::shared_ptr<int> alive_marker = std::make_shared<int>(0);  // held by its sequences' frames
  engine::Task Wait(std::string id, double seconds, int times) {
    auto held = alive_marker;
    for (int i = 1; i <= times; ++i) {
      co_await engine::wait_seconds(seconds);
      trace->push_back(id + "." + std::to_string(i) + "@" + std::to_string(engine().frame()));
    }
  }
};

TEST(TwoEngines, EachWaitsOnItsOwnClockAndTheOlderOutlivesTheNewer) {
  testing_support::LogCapture quiet;
  Trace trace;
  engine::Engine older;
  std::optional<engine::Engine> newer(std::in_place);
  Waiter& a = older.create("A").add<Waiter>();
  Waiter& b = newer->create("B").add<Waiter>();
  a.trace = b.trace = &trace;
  // Made after the newer engine: a wait must still count on its own engine.
  a.start_coroutine(a.Wait("A", 1.0, 3));
  b.start_coroutine(b.Wait("B", 1.0, 3));
  std::weak_ptr<int> b_frames = b.alive_marker;
  b.alive_marker.reset();

  // The older steps at 60 frames a second, the newer at 10 (after it).
  for (int i = 0; i < 60; ++i) {
    older.step(1.0f / 60.0f);
    if (i % 6 == 5) newer->step(0.1f);
  }
  EXPECT_EQ(trace, (Trace{"A.1@60", "B.1@10"}));
  EXPECT_EQ(older.running_sequences(), 1u);
  EXPECT_EQ(newer->running_sequences(), 1u);

  newer.reset();
  EXPECT_TRUE(b_frames.expired()) << "the newer engine's waiting sequence went with it";
  for (int i = 0; i < 120; ++i) older.step(1.0f / 60.0f);
  EXPECT_EQ(trace, (Trace{"A.1@60", "B.1@10", "A.2@120", "A.3@180"}));
  EXPECT_EQ(older.running_sequences(), 0u);

  // A third engine made after that one is gone leaves the older one alone too.
  engine::Engine third;
  a.start_coroutine(a.Wait("again", 0.5, 1));
  for (int i = 0; i < 30; ++i) older.step(1.0f / 60.0f);
  EXPECT_EQ(trace.back(), "again.1@210");
  EXPECT_EQ(third.frame(), 0);
}

}  // namespace
