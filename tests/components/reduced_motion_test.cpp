// A camera sweep is a cut when the player's system asks for reduced motion,
// at its own pace otherwise, and follows the wish as it changes mid-run.
#include <gtest/gtest.h>

#include <memory>

#include "components/reduced_motion.h"
#include "platform/anim/animator.h"
#include "platform/core/engine.h"

namespace {

TEST(ReducedMotion, ASweepIsACutWhenThePlayerAsksForLessMotion) {
  engine::Engine e;
  engine::GameObject& rig = e.create("cam");
  auto sweep = std::make_shared<engine::AnimationClip>("In", 1.2f);
  sweep->position("", {{0.0f, glm::vec3(0, 0, -10)}, {1.2f, glm::vec3(0, 0, -2)}});
  auto& animator = rig.add<engine::Animator>();
  animator.add_state("In", sweep);
  rig.add<ReducedMotion>();
  const struct {
    bool reduced;
    int frames;        // at 1/60 s
    bool arrived;      // at the end of the sweep by then
  } cases[] = {{true, 6, true}, {false, 6, false}, {false, 75, true}};
  for (const auto& c : cases) {
    engine::ScreenTraits traits;
    traits.reduced_motion = c.reduced;
    e.set_screen_traits(traits);
    rig.transform().local_position = {0, 0, -10};
    animator.play("In");
    for (int i = 0; i < c.frames; ++i) e.step(1.0f / 60.0f);
    EXPECT_EQ(rig.transform().local_position.z > -2.01f, c.arrived) << (c.reduced ? "reduced" : "full") << " motion after "
                                                                     << c.frames << " frames: z " << rig.transform().local_position.z;
  }
}

}  // namespace
