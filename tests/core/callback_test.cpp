// The engine's stored call: what it holds, when it is empty, copies that
// share one callable (released once, by the last holder), and a handler with
// state of its own that keeps it while an event copies it to run it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/base/callback.h"
#include "platform/core/event.h"

namespace {

int twice(int x) { return 2 * x; }

// Counts how many of it are alive, to see the callable released exactly once.
struct Alive {
  explicit Alive(int* count) : count(count) { ++*count; }
  Alive(const Alive& other) : count(other.count) { ++*count; }
  ~Alive() { --*count; }
  int* count;
};

TEST(Callback, CallsWhatItHoldsWithItsArgumentsAndResult) {
  const engine::Callback<int(int)> pointer = &twice;
  EXPECT_EQ(pointer(21), 42);

  int base = 100;
  const engine::Callback<int(int)> lambda = [&base](int x) { return base + x; };
  base = 200;
  EXPECT_EQ(lambda(5), 205);

  // A move-only argument is passed on, not copied; a result converts.
  const engine::Callback<long(std::unique_ptr<int>)> take = [](std::unique_ptr<int> p) { return *p + 1; };
  EXPECT_EQ(take(std::make_unique<int>(9)), 10L);

  const engine::Callback<std::string(const std::string&)> text = [](const std::string& s) { return s + "!"; };
  EXPECT_EQ(text("paid"), "paid!");
}

TEST(Callback, EmptyUntilGivenACallable) {
  const engine::Callback<void()> none;
  const engine::Callback<void()> null = nullptr;
  void (*no_function)() = nullptr;
  const engine::Callback<void()> null_pointer = no_function;
  EXPECT_FALSE(none);
  EXPECT_FALSE(null);
  EXPECT_FALSE(null_pointer);
  EXPECT_TRUE(none == nullptr);

  engine::Callback<void()> some = [] {};
  EXPECT_TRUE(some);
  EXPECT_FALSE(some == nullptr);
  some = nullptr;
  EXPECT_FALSE(some);
}

TEST(Callback, CopiesShareOneCallableReleasedByTheLastHolder) {
  int alive = 0;
  int calls = 0;
  {
    engine::Callback<int()> first = [keep = Alive(&alive), &calls, n = 0]() mutable {
      ++calls;
      return ++n;
    };
    EXPECT_EQ(alive, 1);  // held once, not once a copy
    engine::Callback<int()> second = first;
    engine::Callback<int()> third;
    third = second;
    EXPECT_EQ(alive, 1);
    EXPECT_EQ(first(), 1);
    EXPECT_EQ(second(), 2);  // the one callable's state, seen through every copy
    EXPECT_EQ(third(), 3);

    engine::Callback<int()> moved = std::move(first);
    EXPECT_FALSE(first);  // NOLINT(bugprone-use-after-move): a moved-from callback is empty
    first = [] { return 0; };
    second = nullptr;
    EXPECT_EQ(alive, 1);  // still held by `third` and `moved`
    third = std::move(moved);
    third = third;  // assigned to itself: still held
    EXPECT_EQ(third(), 4);
    EXPECT_EQ(alive, 1);
  }
  EXPECT_EQ(alive, 0);
  EXPECT_EQ(calls, 4);
}

TEST(Callback, AHandlerKeepsItsOwnStateWhileTheEventRunsIt) {
  // The event runs a copy of each handler (a handler may unsubscribe itself);
  // the copy is the same handler, so what it counts is not lost.
  engine::Event<engine::EventArgs> tapped;
  std::vector<int> seen;
  const engine::Connection c = tapped.subscribe([&seen, n = 0](engine::Object*, const engine::EventArgs&) mutable {
    seen.push_back(++n);
  });
  for (int i = 0; i < 3; ++i) tapped.raise(nullptr, {});
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
}

TEST(CallbackDeathTest, CallingAnEmptyOneStopsTheProgram) {
  const engine::Callback<void()> none;
  EXPECT_DEATH(none(), "");
}

}  // namespace
