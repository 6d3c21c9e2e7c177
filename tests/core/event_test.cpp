// Multicast events: handler order, unsubscribing while the event is raised,
// and connections that end their subscription when they go out of scope.
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/event.h"
#include "platform/core/ref.h"

namespace {

struct Paid : engine::EventArgs {
  int amount = 0;
};

class Sender : public engine::Object {};

using Calls = std::vector<std::string>;

TEST(Event, HandlersRunInSubscriptionOrderWithSenderAndRecord) {
  engine::Event<Paid> paid;
  Sender sender;
  Calls calls;
  // Holds the subscriptions open: a returned connection that was dropped would unsubscribe its
  // handler at once.
  std::vector<engine::Connection> connections;
  for (const char* name : {"first", "second", "third"}) {
    // name is captured by value because the loop variable is gone by the time the event is raised.
    connections.push_back(paid.subscribe([&calls, &sender, name](engine::Object* from, const Paid& args) {
      EXPECT_EQ(from, &sender);
      calls.push_back(std::string(name) + ":" + std::to_string(args.amount));
    }));
  }
  Paid args;
  args.amount = 30;
  paid.raise(&sender, args);
  EXPECT_EQ(calls, (Calls{"first:30", "second:30", "third:30"}));
  EXPECT_EQ(paid.subscriber_count(), 3u);
}

TEST(Event, UnsubscribingDuringDispatch) {
  // Handler 1 disconnects `self` or `other` while the event runs; the one it
  // removes is not called again, in this raise or later; the rest all run once.
  const struct {
    const char* what;
    // Index into connections. Dropping 2 from handler 1 removes it before its turn, so it misses
    // both raises; dropping 0 comes after its turn, so it misses only the second.
    int removed;  // which connection handler 1 drops
    Calls first_raise;
    Calls second_raise;
  } cases[] = {
      {"self", 1, {"0", "1", "2", "3"}, {"0", "2", "3"}},
      {"a later one", 2, {"0", "1", "3"}, {"0", "1", "3"}},
      {"an earlier one", 0, {"0", "1", "2", "3"}, {"1", "2", "3"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    engine::Event<Paid> paid;
    Calls calls;
    // Filled to full size before subscribing, so handler 1 can reach any of the four by index
    // while the event runs.
    std::vector<engine::Connection> connections(4);
    for (int i = 0; i < 4; ++i) {
      connections[static_cast<size_t>(i)] = paid.subscribe([&, i](engine::Object*, const Paid&) {
        calls.push_back(std::to_string(i));
        if (i == 1) connections[static_cast<size_t>(c.removed)].disconnect();
      });
    }
    paid.raise(nullptr, {});
    EXPECT_EQ(calls, c.first_raise);
    // One of four is gone, and the count already says so after the first raise.
    EXPECT_EQ(paid.subscriber_count(), 3u);
    calls.clear();
    paid.raise(nullptr, {});
    EXPECT_EQ(calls, c.second_raise);
  }
}

TEST(Event, UnsubscribingInsideANestedRaiseKeepsTheOuterRaiseIntact) {
  engine::Event<Paid> paid;
  Calls calls;
  // Both are declared before the first handler, which captures victim by reference and uses it
  // only once it has been assigned.
  engine::Connection outer, victim;
  outer = paid.subscribe([&](engine::Object*, const Paid& args) {
    calls.push_back("outer:" + std::to_string(args.amount));
    // Only amount 1 raises again, which stops the recursion after one level.
    if (args.amount == 1) {
      Paid again;
      again.amount = 2;
      paid.raise(nullptr, again);
      victim.disconnect();
    }
  });
  victim = paid.subscribe([&](engine::Object*, const Paid& args) { calls.push_back("victim:" + std::to_string(args.amount)); });
  Paid first;
  first.amount = 1;
  paid.raise(nullptr, first);
  // The inner raise with 2 reaches both handlers. Then victim is disconnected, so the outer raise,
  // still at its first handler, must skip it when it resumes: there is no "victim:1".
  EXPECT_EQ(calls, (Calls{"outer:1", "outer:2", "victim:2"}));
  EXPECT_EQ(paid.subscriber_count(), 1u);
}

TEST(Event, ConnectionScopeDecidesTheSubscription) {
  engine::Event<Paid> paid;
  int calls = 0;
  auto count = [&calls](engine::Object*, const Paid&) { ++calls; };
  {
    engine::Connection scoped = paid.subscribe(count);
    paid.raise(nullptr, {});
  }
  paid.raise(nullptr, {});
  EXPECT_EQ(calls, 1) << "gone with its connection";

  engine::Connection moved_to;
  {
    engine::Connection moved_from = paid.subscribe(count);
    // moved_from goes out of scope empty at the brace, so its end must not unsubscribe the
    // handler.
    moved_to = std::move(moved_from);
  }
  paid.raise(nullptr, {});
  EXPECT_EQ(calls, 2) << "a moved connection keeps the subscription";
  moved_to = paid.subscribe(count);  // replacing it drops the old subscription
  EXPECT_EQ(paid.subscriber_count(), 1u);

  paid.subscribe(count).release();
  paid.raise(nullptr, {});
  // Two calls so far, plus one each from moved_to and the released subscription, make 4.
  EXPECT_EQ(calls, 4) << "a released connection lasts as long as the event";

  // A connection that outlives its event disconnects harmlessly.
  auto short_lived = std::make_unique<engine::Event<Paid>>();
  // Destroyed after its event, so disconnect has to notice that the event is gone instead of
  // reaching into it; the second call checks that repeating it does nothing.
  engine::Connection late = short_lived->subscribe(count);
  short_lived.reset();
  late.disconnect();
  late.disconnect();
}

}  // namespace
