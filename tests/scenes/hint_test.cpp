// The kit's hint: it shows on what the level asks for, moves when that
// changes, leaves when the step is taken; the target bobs while pointed at,
// in the drawing only, and stops bobbing when the hint moves on or leaves;
// a pulse on the target throbs its drawing only.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/answer.h"
#include "platform/core/engine.h"
#include "platform/render/idle_motion.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "scenes/hint.h"

namespace {

using scenes::kit::Hint;
using scenes::kit::HintStep;

class KitHint : public ::testing::Test {
 protected:
  engine::GameObject& box(const char* name, glm::vec3 at, float size) {
    engine::GameObject& o = e.create(name);
    o.transform().local_position = at;
    o.transform().local_scale = glm::vec3(size);
    o.add<engine::MeshRenderer>(engine::Mesh::Box, engine::Material::unlit(glm::vec4(1.0f)));
    return o;
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) e.step(1.0f / 60.0f);
  }
  // The bobs on `o` now, and the most its drawn pose rises over a second.
  int bobs(const engine::GameObject& o) {
    int n = 0;
    for (const engine::IdleMotion* m : o.get_all<engine::IdleMotion>()) n += m->kind == engine::IdleMotion::Kind::Bob;
    return n;
  }
  int throbs(const engine::GameObject& o) {
    int n = 0;
    for (const engine::IdleMotion* m : o.get_all<engine::IdleMotion>()) n += m->kind == engine::IdleMotion::Kind::Throb;
    return n;
  }
  // How much larger than its own size `o` is drawn now.
  float drawn_growth(const engine::GameObject& o) {
    glm::mat4 drawn(1.0f);
    for (const engine::IdleMotion* m : o.get_all<engine::IdleMotion>()) {
      drawn = drawn * engine::idle_offset(*m, e.time(), engine::idle_weight(e));
    }
    return drawn[0][0];
  }
  float world_rise(const engine::GameObject& o, float weight = 1.0f) {
    float most = 0.0f;
    for (const engine::IdleMotion* m : o.get_all<engine::IdleMotion>()) {
      for (int i = 0; i < 60; ++i) {
        const glm::mat4 at = o.transform().local_to_world() * engine::idle_offset(*m, i / 60.0, weight);
        most = std::max(most, at[3].y - o.transform().position().y);
      }
    }
    return most;
  }

  engine::Engine e;
  engine::GameObject* want = nullptr;
};

TEST_F(KitHint, PointsAtTheNextTargetBobbingItWhileShownAndLeavesForGoodOnceTaken) {
  engine::GameObject& a = box("A", {0, 0, 0}, 0.5f);
  engine::GameObject& b = box("B", {2, 0, 0}, 2.0f);
  engine::GameObject& finger = scenes::kit::ghost_finger(e, "Finger", 0.2f);
  Hint& hint = scenes::kit::hint(e, "Hint", Hint::Motion::Press, [this] { return HintStep{want}; });
  hint.finger = finger;
  hint.offset = {0, 0.5f, 0};
  hint.until_taken = true;
  frames(2);
  EXPECT_FALSE(finger.active_self()) << "nothing asked for: no hint";
  EXPECT_EQ(bobs(a) + bobs(b), 0);

  want = &a;
  frames(2);
  ASSERT_TRUE(finger.active_self());
  EXPECT_NEAR(glm::distance(finger.transform().position(), a.transform().position() + hint.offset), 0.0f, 1e-4f);
  EXPECT_EQ(bobs(a), 1);
  EXPECT_NEAR(world_rise(a), hint.bob, 2e-3f) << "the same rise in the world whatever the target's size";
  EXPECT_EQ(a.transform().position(), glm::vec3(0.0f)) << "drawn only: the transform never moves";

  want = &b;
  frames(2);
  EXPECT_EQ(bobs(a), 0) << "the target changed: the old one keeps still";
  EXPECT_EQ(bobs(b), 1);
  EXPECT_NEAR(world_rise(b), hint.bob, 2e-3f);
  EXPECT_NEAR(finger.transform().position().x, 2.0f, 1e-4f);
  EXPECT_FLOAT_EQ(world_rise(b, 0.0f), 0.0f) << "it settles with the other motions at rest";

  engine::answer(e, engine::Answer::accepted(&b));
  frames(2);
  EXPECT_TRUE(hint.taken());
  EXPECT_FALSE(finger.active_self());
  EXPECT_EQ(bobs(b), 0) << "the hint left: no bob";
}

TEST_F(KitHint, SettlesWithTheMotionsAtRestAndGoesOnAtTheNextTouch) {
  engine::GameObject& a = box("A", {0, 0, 0}, 0.5f);
  engine::GameObject& finger = scenes::kit::ghost_finger(e, "Finger", 0.2f);
  Hint& hint = scenes::kit::hint(e, "Hint", Hint::Motion::Press, [this] { return HintStep{want}; });
  hint.finger = finger;
  hint.lift = {0, 0.3f, 0};
  want = &a;
  frames(60 * 10);  // no touch since the scene began
  const glm::vec3 rest = finger.transform().position();
  frames(20);
  EXPECT_EQ(finger.transform().position(), rest) << "a still screen: the finger rests where it was";
  EXPECT_TRUE(finger.active_self()) << "and still shows";
  e.pointer().push_down({5, 5});
  frames(1);
  e.pointer().push_up({5, 5});
  frames(20);
  EXPECT_NE(finger.transform().position(), rest) << "a touch wakes it";
}

// A pulse on the target itself throbs it in the drawing only: however the
// pulse is stopped, even after the level has resized the target meanwhile,
// the target keeps the size the level gave it and draws at that size.
TEST_F(KitHint, APulseOnTheTargetThrobsOnlyItsDrawingSoAStoppedPulseLeavesItsSizeAlone) {
  enum class Stop { AnotherTarget, NothingAsked, HintOff, HintGone, Taken };
  int row = 0;
  for (Stop stop : {Stop::AnotherTarget, Stop::NothingAsked, Stop::HintOff, Stop::HintGone, Stop::Taken}) {
    SCOPED_TRACE(row);
    const std::string n = std::to_string(row++);
    engine::GameObject& a = box(("A" + n).c_str(), {0, 0, 0}, 0.5f);
    engine::GameObject& b = box(("B" + n).c_str(), {2, 0, 0}, 1.0f);
    want = &a;
    Hint& hint = scenes::kit::hint(e, "Hint" + n, Hint::Motion::Pulse, [this] { return HintStep{want}; });
    hint.bob = 0.0f;
    hint.throb = 0.15f;
    hint.period = 1.0f;
    hint.until_taken = true;
    float biggest = 1.0f;
    for (int i = 0; i < 30; ++i) {
      frames(1);
      ASSERT_EQ(a.transform().local_scale, glm::vec3(0.5f)) << "frame " << i;
      biggest = std::max(biggest, drawn_growth(a));
    }
    EXPECT_NEAR(biggest, 1.15f, 0.01f) << "it throbs, as large as asked";
    a.transform().local_scale = glm::vec3(0.7f);  // the level's own change, mid-throb
    frames(1);
    switch (stop) {
      case Stop::AnotherTarget: want = &b; break;
      case Stop::NothingAsked: want = nullptr; break;
      case Stop::HintOff: hint.game_object().set_active(false); break;
      case Stop::HintGone: e.destroy(hint.game_object()); break;
      case Stop::Taken: engine::answer(e, engine::Answer::accepted(&a)); break;
    }
    frames(2);
    EXPECT_EQ(a.transform().local_scale, glm::vec3(0.7f));
    EXPECT_EQ(throbs(a), 0);
    EXPECT_FLOAT_EQ(drawn_growth(a), 1.0f);
    if (stop == Stop::AnotherTarget) {
      EXPECT_EQ(throbs(b), 1) << "the pulse moved on";
      frames(15);
      EXPECT_GT(drawn_growth(b), 1.1f);
      EXPECT_EQ(b.transform().local_scale, glm::vec3(1.0f));
    }
    if (stop == Stop::HintOff) {
      hint.game_object().set_active(true);
      frames(2);
      EXPECT_EQ(throbs(a), 1) << "on again, it throbs again";
    }
    want = nullptr;
    for (engine::GameObject* o : {&a, &b}) e.destroy(*o);
    if (stop != Stop::HintGone) e.destroy(hint.game_object());
    frames(1);
  }
}

}  // namespace
