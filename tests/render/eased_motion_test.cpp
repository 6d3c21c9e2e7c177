// Eased motion: a one-shot clip's transforms keep the clip's even pace (what
// the game and the scene hash see), while the picture draws it eased in and
// out, the same at its start, middle and end; loops are drawn as written.
#include <gtest/gtest.h>

#include <memory>

#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/render/eased_motion.h"

namespace {

constexpr float kDt = 0.05f;

struct Slide {
  engine::Engine game;
  engine::GameObject& box = game.create("Box");
  engine::GameObject& lid = game.create("Lid", &box);
  explicit Slide(bool loop) {
    box.transform().local_position = {0, 1, 0};
    auto clip = std::make_shared<engine::AnimationClip>("Slide", 1.0f, loop);
    clip->position("Lid", {{0.0f, {0, 0, 0}}, {1.0f, {10, 0, 0}}});
    box.add<engine::Animator>().add_state("Slide", clip);
  }
  void run(float seconds) {
    for (float t = 0.0f; t < seconds - 1e-4f; t += kDt) game.step(kDt);
  }
  // Where the lid is drawn: its world position with the offsets before it.
  glm::vec3 drawn() {
    glm::mat4 world = lid.transform().local_to_world();
    for (const engine::DrawnOffset& o : engine::eased_clip_offsets(game)) {
      if (o.at == &lid.transform()) world = o.world * world;
    }
    return glm::vec3(world[3]);
  }
};

TEST(EasedMotion, AOneShotClipIsDrawnEasedWhileItsTransformsKeepTheClipsPace) {
  Slide slide(false);
  slide.run(0.25f);
  EXPECT_NEAR(slide.lid.transform().position().x, 2.5f, 1e-3f) << "the game's pose: the clip's even pace";
  const float eased = 10.0f * engine::eased_clip_time(0.25f, 1.0f);
  EXPECT_LT(eased, 2.0f) << "starting soft";
  EXPECT_NEAR(slide.drawn().x, eased, 1e-3f);
  EXPECT_NEAR(slide.drawn().y, 1.0f, 1e-5f) << "the parent's pose carried";
  slide.run(0.5f);
  EXPECT_GT(slide.drawn().x, slide.lid.transform().position().x + 0.3f) << "landing soft: ahead, then slowing";
  slide.run(0.5f);
  EXPECT_TRUE(engine::eased_clip_offsets(slide.game).empty()) << "the clip's end is drawn as it is";
  EXPECT_NEAR(slide.drawn().x, 10.0f, 1e-4f);
}

TEST(EasedMotion, LoopsAreDrawnAsWritten) {
  Slide slide(true);
  for (int i = 0; i < 10; ++i) {
    slide.run(0.15f);
    EXPECT_TRUE(engine::eased_clip_offsets(slide.game).empty());
  }
}

TEST(EasedMotion, TheEasedTimeMeetsTheClipAtItsStartMiddleAndEnd) {
  for (float length : {0.18f, 1.0f, 2.5f}) {
    EXPECT_EQ(engine::eased_clip_time(0.0f, length), 0.0f);
    EXPECT_NEAR(engine::eased_clip_time(length * 0.5f, length), length * 0.5f, 1e-5f);
    EXPECT_EQ(engine::eased_clip_time(length, length), length);
    EXPECT_LT(engine::eased_clip_time(length * 0.1f, length), length * 0.1f);
  }
}

}  // namespace
