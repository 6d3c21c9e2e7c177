// Idle motion's offsets: the motions at rest vanish at weight 0, a squash
// runs its short course after a press whatever the weight, and the weight
// follows the last touch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/render/idle_motion.h"

namespace {

using Kind = engine::IdleMotion::Kind;

// Exact equality, with no tolerance: an offset that is only nearly the identity counts as moving.
bool still(const glm::mat4& m) { return m == glm::mat4(1.0f); }

TEST(IdleMotion, AtRestMotionsMoveWithWeightAndVanishWithout) {
  for (Kind kind : {Kind::Breathe, Kind::Glance, Kind::Bob, Kind::Throb}) {
    SCOPED_TRACE(static_cast<int>(kind));
    engine::IdleMotion motion;
    motion.kind = kind;
    bool moved = false;
    // Forty moments, 0 to 9.75 s. At full weight one moved sample is enough, as a motion may pass
    // through rest; at weight 0 each must be still.
    for (double t = 0.0; t < 10.0; t += 0.25) {
      moved = moved || !still(engine::idle_offset(motion, t, 1.0f));
      EXPECT_TRUE(still(engine::idle_offset(motion, t, 0.0f))) << t;
    }
    EXPECT_TRUE(moved);
  }
}

TEST(IdleMotion, ASquashFlattensForAMomentAfterThePressOnly) {
  engine::IdleMotion motion;
  motion.kind = Kind::Squash;
  EXPECT_TRUE(still(engine::idle_offset(motion, 5.0, 1.0f))) << "never pressed";
  motion.squash(5.0);
  const glm::mat4 pressed = engine::idle_offset(motion, 5.07, 0.0f);
  // glm matrices are indexed column first, so [1][1] is the height scale and [0][0] the width
  // scale.
  EXPECT_LT(pressed[1][1], 0.95f) << "flatter, even with the motions at rest settled";
  EXPECT_GT(pressed[0][0], 1.0f) << "and wider";
  // Asked after 5.07 on the same motion, so times need not run forwards.
  EXPECT_TRUE(still(engine::idle_offset(motion, 4.99, 1.0f))) << "before the press";
  EXPECT_TRUE(still(engine::idle_offset(motion, 5.23, 1.0f))) << "over";
}

TEST(IdleMotion, TheWeightFollowsTheLastTouch) {
  engine::Engine game;
  constexpr float kDt = 0.1f;
  const auto step_for = [&](double seconds) {
    // Half a second makes five steps: t is then about 0.5, past the bound of 0.499999.
    for (double t = 0.0; t < seconds - 1e-6; t += kDt) game.step(kDt);
  };
  EXPECT_EQ(engine::idle_weight(game), 1.0f);
  step_for(engine::kIdleSeconds);
  EXPECT_EQ(engine::idle_weight(game), 1.0f) << "still lively";
  step_for(0.5);
  // The steps add up across calls: this is about 0.5 s past kIdleSeconds, the next check about 1.5
  // s.
  EXPECT_GT(engine::idle_weight(game), 0.3f);
  EXPECT_LT(engine::idle_weight(game), 0.7f) << "settling";
  step_for(1.0);
  EXPECT_EQ(engine::idle_weight(game), 0.0f) << "settled";
  game.pointer().push_down({10, 10});
  // A single step must bring back the full weight, with no gradual rise.
  game.step(kDt);
  EXPECT_EQ(engine::idle_weight(game), 1.0f) << "a touch wakes it";
}

}  // namespace
