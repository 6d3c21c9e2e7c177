/*
 * Drives the engine's tween service frame by frame and checks where objects are, which completions
 * arrive, and when. A test starts tweens through the service, steps the engine, then reads the
 * object's transform and the calls that recorders on two objects have logged. Each fixture test
 * gets a fresh engine, so time starts again and no tween carries over. The expected frame counts
 * come from delay plus duration divided by the fixed step, so changing the step means reworking
 * them. The easing curves are tested on their own, without an engine.
 */
#include "platform/tween/tween.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "anim/call_recorder.h"
#include "platform/core/engine.h"

using engine::Ease;
using engine::Engine;
using engine::GameObject;
using engine::Tween;

namespace {

constexpr float kDt = 0.125f;  // exact in binary, so frame times add up exactly

// Game time moves by frames times 0.125 s: 4 frames are 0.5 s and 8 are 1 s. A tween whose end
// falls between frames finishes on the next one, so 0.6 s takes 5 frames (0.625 s).
void run(Engine& e, int frames) {
  for (int i = 0; i < frames; ++i) e.step(kDt);
}

// The engine must stay the first member, since the initialisers below it use it and members are
// built in declaration order. With separate recorders on the mover and the manager, a test can
// tell which of them a completion reached.
struct TweenTest : ::testing::Test {
  Engine e;
  Tween& tweens = e.service<Tween>();
  GameObject& mover = e.create("mover");
  CallRecorder& mover_calls = mover.add<CallRecorder>(std::vector<std::string>{"Arrived", "Turned"});
  GameObject& manager = e.create("manager");
  CallRecorder& manager_calls = manager.add<CallRecorder>(std::vector<std::string>{"Arrived"});
};

// Progress outside 0 to 1 must clamp, because a frame can overshoot a tween's end. The comparisons
// are exact: a curve ending a hair below 1 would leave objects short of their last point.
TEST(Ease, EveryCurveStartsAtZeroAndEndsExactlyAtOne) {
  for (Ease c : {Ease::Linear, Ease::OutExpo, Ease::InOutSine, Ease::OutQuad, Ease::InOutQuad, Ease::OutBack}) {
    SCOPED_TRACE(static_cast<int>(c));
    EXPECT_EQ(engine::ease(c, 0.0f), 0.0f);
    EXPECT_EQ(engine::ease(c, 1.0f), 1.0f);
    EXPECT_EQ(engine::ease(c, -2.0f), 0.0f);
    EXPECT_EQ(engine::ease(c, 3.0f), 1.0f);
  }
}

TEST(Ease, CurvesHaveTheirShape) {
  struct Case {
    Ease curve;
    float t;
    float expected;
  };
  // The values follow from the usual formulas. OutExpo is 1 - 2^(-10t), so t = 0.1 gives 1 - 1/2 =
  // 0.5 and t = 0.5 gives 1 - 1/32 = 0.96875. OutBack overshoots, hence a value above 1 half way.
  const Case cases[] = {
      {Ease::Linear, 0.3f, 0.3f},       {Ease::OutExpo, 0.1f, 0.5f},        {Ease::OutExpo, 0.5f, 0.96875f},
      {Ease::InOutSine, 0.5f, 0.5f},    {Ease::InOutSine, 0.25f, 0.1464466f}, {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f}, {Ease::InOutQuad, 0.75f, 0.875f},  {Ease::OutBack, 0.5f, 1.0876975f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.curve));
    EXPECT_NEAR(engine::ease(c.curve, c.t), c.expected, 1e-5f) << "t=" << c.t;
  }
}

TEST_F(TweenTest, PathEndsExactlyOnLastPointThenCompletesOnceWithItsArgument) {
  GameObject& parent = e.create("parent");
  parent.transform().local_position = {0.3f, -1.7f, 2.9f};
  mover.transform().set_parent(&parent.transform());
  const std::vector<glm::vec3> path{{0.1f, 0.0f, 0.0f}, {1.37f, 0.2f, -3.3f}, {-2.11f, 5.03f, 7.7f}};

  tweens.move_along(mover, path, 1.0f).on_complete(manager, "Arrived", 42);
  // Seven frames are 0.875 s, one short of the end, so neither the completion nor the last point
  // may have come yet.
  run(e, 7);
  EXPECT_TRUE(manager_calls.calls.empty());
  EXPECT_NE(mover.transform().position(), path.back());

  run(e, 1);
  // World position is exact: set from the point itself, through the parent.
  const glm::vec3 end = mover.transform().position();
  // Under a parent the world position is worked out through the parent's offset, which can round,
  // so these checks allow a tolerance. The unparented test below compares exactly.
  EXPECT_NEAR(end.x, path.back().x, 1e-5f);
  EXPECT_NEAR(end.y, path.back().y, 1e-5f);
  EXPECT_NEAR(end.z, path.back().z, 1e-5f);
  ASSERT_EQ(manager_calls.calls.size(), 1u);
  EXPECT_EQ(manager_calls.calls[0].arg, engine::Value(42));
  EXPECT_EQ(manager_calls.calls[0].time, 1.0);
  EXPECT_TRUE(mover_calls.calls.empty());

  // Extra frames after the end would show a completion that fires again or a tween that is never
  // dropped.
  run(e, 20);
  EXPECT_EQ(manager_calls.calls.size(), 1u);
  EXPECT_EQ(tweens.running(), 0u);
}

TEST_F(TweenTest, UnparentedMoveLandsBitExactAndIsThereWhenTheCompletionRuns) {
  const glm::vec3 target{-2.11f, 5.03f, 7.7f};
  tweens.move_to(mover, {{0, 0, 0}, target}, 0.6f).on_complete(nullptr, "Arrived");
  // The duration is no multiple of the step, so the last frame overshoots and the landing must
  // still be exact.
  run(e, 10);
  EXPECT_EQ(mover.transform().position(), target);
  ASSERT_EQ(mover_calls.calls.size(), 1u);
  EXPECT_EQ(mover_calls.calls[0].position, target);
}

TEST_F(TweenTest, LinearPathFollowsCumulativeLength) {
  // Segment lengths 1 and 3: half way by distance is one unit up the second leg.
  tweens.move_along(mover, {{0, 0, 0}, {1, 0, 0}, {1, 3, 0}}, 2.0f, 0.0f, Ease::Linear);
  run(e, 2);  // 0.25 s: an eighth of the length
  EXPECT_NEAR(mover.transform().position().x, 0.5f, 1e-5f);
  run(e, 6);  // 1 s
  const glm::vec3 half = mover.transform().position();
  EXPECT_NEAR(half.x, 1.0f, 1e-5f);
  EXPECT_NEAR(half.y, 1.0f, 1e-5f);
}

TEST_F(TweenTest, DelayHoldsTheObjectThenTheTimeRunsFromTheDelaysEnd) {
  mover.transform().local_position = {9, 9, 9};
  tweens.move_along(mover, {{0, 0, 0}, {4, 0, 0}}, 1.0f, 0.5f, Ease::Linear).on_complete(manager, "Arrived");
  run(e, 3);  // 0.375 s: still waiting, not moved
  EXPECT_EQ(mover.transform().position(), glm::vec3(9, 9, 9));
  run(e, 1);  // 0.5 s: starts at the first point
  EXPECT_EQ(mover.transform().position(), glm::vec3(0, 0, 0));
  // A quarter of the one-second move has run since the delay ended, so x is 0.25 * 4 = 1.
  run(e, 2);  // 0.75 s
  EXPECT_NEAR(mover.transform().position().x, 1.0f, 1e-5f);
  run(e, 5);  // 1.375 s
  EXPECT_TRUE(manager_calls.calls.empty());
  run(e, 1);  // 1.5 s = delay + time
  ASSERT_EQ(manager_calls.calls.size(), 1u);
  EXPECT_EQ(manager_calls.calls[0].time, 1.5);
}

TEST_F(TweenTest, MoveToStartsFromWhereTheObjectIsWhenTheDelayEnds) {
  mover.transform().local_position = {2, 0, 0};
  tweens.move_to(mover, {6, 0, 0}, 1.0f, 0.25f, Ease::Linear);
  run(e, 1);
  mover.transform().local_position = {4, 0, 0};  // moved during the delay
  run(e, 5);  // 0.5 s into the move
  // Half way from 4 to 6 is 5. A start captured when the tween was made would give 4, half way
  // from 2 to 6.
  EXPECT_NEAR(mover.transform().position().x, 5.0f, 1e-5f);
}

TEST_F(TweenTest, DestroyedObjectEndsSilently) {
  tweens.move_along(mover, {{0, 0, 0}, {1, 0, 0}}, 0.5f).on_complete(manager, "Arrived");
  run(e, 2);
  e.destroy(mover);
  run(e, 10);
  EXPECT_TRUE(manager_calls.calls.empty());
  EXPECT_EQ(tweens.running(), 0u);
}

TEST_F(TweenTest, ObjectMarkedForDestructionInTheFinalFrameGetsNoCompletion) {
  struct Killer : engine::Component {
    void update() override {
      // This first holds on frame 4, the very frame in which the 0.5 s tween is due to complete.
      if (engine().time() >= 0.5) engine().destroy(game_object());
    }
  };
  mover.add<Killer>();
  tweens.move_along(mover, {{0, 0, 0}, {1, 0, 0}}, 0.5f).on_complete(manager, "Arrived");
  run(e, 6);
  EXPECT_TRUE(manager_calls.calls.empty());
}

TEST_F(TweenTest, DestroyedTargetGetsNothing) {
  tweens.move_along(mover, {{0, 0, 0}, {1, 0, 0}}, 0.5f).on_complete(manager, "Arrived");
  e.destroy(manager);
  run(e, 6);
  EXPECT_EQ(mover.transform().position(), glm::vec3(1, 0, 0));
  EXPECT_TRUE(mover_calls.calls.empty());  // no fallback to the tweened object
  EXPECT_EQ(tweens.running(), 0u);
}

TEST_F(TweenTest, NoTargetMeansTheTweenedObjectItself) {
  tweens.rotate_by(mover, {0, 1, 0}, 0.25f, 0.5f, 0.1f, Ease::Linear).on_complete(nullptr, "Turned", "self");
  run(e, 10);
  ASSERT_EQ(mover_calls.names(), std::vector<std::string>{"Turned"});
  EXPECT_EQ(mover_calls.calls[0].arg, engine::Value(std::string("self")));
  EXPECT_TRUE(manager_calls.calls.empty());
}

TEST_F(TweenTest, QuarterTurnsEndAtExactlyNinetyDegreesAboutTheLocalAxis) {
  struct Case {
    float turns;
    glm::vec3 forward;  // where +z ends up
    float yaw;          // degrees, magnitude
  };
  for (const Case& c : {Case{0.25f, {1, 0, 0}, 90}, Case{-0.25f, {-1, 0, 0}, 90}, Case{0.5f, {0, 0, -1}, 180}}) {
    SCOPED_TRACE(c.turns);
    // The turn is relative to the current rotation, so each case must start from identity or the
    // turns would add up.
    mover.transform().local_rotation = glm::quat(1, 0, 0, 0);
    tweens.rotate_by(mover, {0, 1, 0}, c.turns, 0.5f, 0.1f, Ease::OutExpo);
    // Five frames are 0.625 s, just past the 0.1 s delay plus the 0.5 s turn.
    run(e, 5);
    const glm::vec3 f = mover.transform().forward();
    EXPECT_NEAR(f.x, c.forward.x, 1e-6f);
    EXPECT_NEAR(f.y, c.forward.y, 1e-6f);
    EXPECT_NEAR(f.z, c.forward.z, 1e-6f);
    // Only the size is compared, since a half turn can read as 180 or -180 degrees.
    EXPECT_NEAR(std::abs(mover.transform().local_euler().y), c.yaw, 1e-4f);
  }

  // Local axis: an object lying on its side turns about its own up, not the world's.
  mover.transform().local_rotation = engine::euler_degrees({0, 0, 90});
  tweens.rotate_by(mover, {0, 1, 0}, 0.25f, 0.5f, 0.0f, Ease::Linear);
  run(e, 4);
  const glm::vec3 f = mover.transform().forward();
  EXPECT_NEAR(f.x, 0.0f, 1e-6f);
  EXPECT_NEAR(f.y, 1.0f, 1e-6f);  // own up is world -x; turning about it takes +z to +y
  EXPECT_NEAR(f.z, 0.0f, 1e-6f);
}

TEST_F(TweenTest, SeveralTweensRunTogetherAndTheNewestWinsOnOneObject) {
  GameObject& other = e.create("other");
  tweens.move_along(mover, {{0, 0, 0}, {1, 0, 0}}, 1.0f).on_complete(manager, "Arrived", 1);
  tweens.move_along(other, {{0, 0, 0}, {0, 2, 0}}, 0.5f).on_complete(manager, "Arrived", 2);
  tweens.move_along(mover, {{0, 0, 0}, {0, 0, 3}}, 0.75f).on_complete(manager, "Arrived", 3);
  EXPECT_EQ(tweens.running(), 3u);
  run(e, 2);
  EXPECT_EQ(mover.transform().position().x, 0.0f);  // the newer move wrote last
  run(e, 6);
  EXPECT_EQ(other.transform().position(), glm::vec3(0, 2, 0));
  EXPECT_EQ(mover.transform().position(), glm::vec3(1, 0, 0));  // the longer one still ran to its end
  ASSERT_EQ(manager_calls.calls.size(), 3u);
  // Completions come in order of finishing (0.5, 0.75, then 1 s), not in the order the tweens were
  // started.
  EXPECT_EQ(manager_calls.calls[0].arg, engine::Value(2));
  EXPECT_EQ(manager_calls.calls[1].arg, engine::Value(3));
  EXPECT_EQ(manager_calls.calls[2].arg, engine::Value(1));
}

TEST_F(TweenTest, CompletionCanStartTheNextLegOnTheSameObject) {
  std::vector<double> legs_done;
  // The callback starts a tween while the service is still handling the finished one, so the
  // service must allow additions at that point. The second leg's time counts from the completion
  // at 0.5 s, which puts its end at 1.0 s.
  tweens.move_along(mover, {{0, 0, 0}, {1, 0, 0}}, 0.5f).on_complete([&] {
    legs_done.push_back(e.time());
    tweens.move_along(mover, {mover.transform().position(), {1, 1, 0}}, 0.5f, 0.0f, Ease::Linear)
        .on_complete([&] { legs_done.push_back(e.time()); });
  });
  run(e, 4);
  ASSERT_EQ(legs_done.size(), 1u);
  EXPECT_EQ(mover.transform().position(), glm::vec3(1, 0, 0));  // the new leg starts next frame
  run(e, 4);
  EXPECT_EQ(legs_done, (std::vector<double>{0.5, 1.0}));
  EXPECT_EQ(mover.transform().position(), glm::vec3(1, 1, 0));
}

TEST_F(TweenTest, ZeroTimeAndCancel) {
  // With no duration and a single point, the object jumps there and completes on the frame the
  // delay ends, here the second.
  auto instant = tweens.move_along(mover, {{5, 0, 0}}, 0.0f, 0.25f).on_complete(manager, "Arrived");
  auto cancelled = tweens.move_along(manager, {{0, 0, 0}, {0, 9, 0}}, 1.0f).on_complete(mover, "Arrived");
  run(e, 1);
  EXPECT_TRUE(instant.running());
  cancelled.cancel();
  run(e, 1);
  EXPECT_EQ(mover.transform().position(), glm::vec3(5, 0, 0));
  EXPECT_EQ(manager_calls.calls.size(), 1u);
  EXPECT_FALSE(instant.running());
  // This brings the total to 12 frames, or 1.5 s, well past the cancelled tween's one second, so a
  // late completion or landing would show.
  run(e, 10);
  EXPECT_TRUE(mover_calls.calls.empty());
  EXPECT_LT(manager.transform().position().y, 9.0f);
}

}  // namespace
