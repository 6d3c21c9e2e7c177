// Contract signing as a player sees it: the contract white on the counter,
// the ghost finger over the signing line until the first pen-down, the ink
// while a stroke is drawn, and the progress bar green after a signature.
#include "levels/teller/sign_contract.h"
#include "platform/anim/animator.h"
#include "render/level_picture.h"
#include "scenes/sign_contract_scene.h"

namespace {

class SignContractPicture : public render_test::LevelPicture {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    level = load_level<SignContract_GameManager>(scenes::kSignContractScene);
    ASSERT_NE(level, nullptr);
  }
  glm::vec3 guide_point(float u) {
    return level->drawer->transform().find_child("GuideLine")->transform_point({u - 0.5f, 0, 0});
  }

  SignContract_GameManager* level = nullptr;
};

TEST_F(SignContractPicture, TheContractTheHintTheInkAndTheBar) {
  level->Begin_SignigContracts();
  frames(60 * 5);
  ASSERT_TRUE(level->drawer->active_in_hierarchy());
  engine::GameObject* finger = game.find("SignHint");
  ASSERT_TRUE(finger && finger->active_in_hierarchy()) << "the ghost finger shows the stroke";
  const engine::gl::Pixels open = picture("contract-open.png");
  const glm::vec3 paper =
      colour_at(open, level->Contract1->transform().find_child("Sheet")->transform_point({0.72f, 0.05f, -0.01f}));  // beside the print
  EXPECT_GT(paper.r + paper.g + paper.b, 2.5f) << "the contract is white";
  const glm::vec3 finger_seen = colour_at(open, finger->transform().position());
  EXPECT_GT(finger_seen.r + finger_seen.g + finger_seen.b, 2.5f) << "and the finger on it";

  const glm::vec3 bar_before = colour_at(open, level->Progress->transform().find_child("Track")->transform_point({-0.3f, 0, -0.6f}));
  // Half a stroke, held, just off the line.
  const glm::vec2 from(screen_of(guide_point(0.05f)));
  const glm::vec2 to(screen_of(guide_point(0.5f)));
  game.pointer().push_down(from - glm::vec2(0, 8));
  frames(1);
  for (int i = 1; i <= 12; ++i) {
    game.pointer().push_move(glm::mix(from, to, static_cast<float>(i) / 12.0f) - glm::vec2(0, 8));
    frames(1);
  }
  EXPECT_FALSE(finger->active_in_hierarchy());
  const glm::vec3 inked = colour_at(picture("contract-signing.png"), glm::ivec2(glm::mix(from, to, 0.5f) - glm::vec2(0, 8)));
  EXPECT_LT(inked.r, 0.4f) << "dark ink on the pale box";
  EXPECT_GT(inked.b, inked.r);

  // Finish the stroke across the line: the bar fills by half.
  for (int i = 1; i <= 12; ++i) {
    game.pointer().push_move(glm::mix(to, glm::vec2(screen_of(guide_point(1.0f))), static_cast<float>(i) / 12.0f));
    frames(1);
  }
  game.pointer().push_up(glm::vec2(screen_of(guide_point(1.0f))));
  frames(60);
  ASSERT_EQ(level->contractIndex, 1);
  const glm::vec3 bar_after =
      colour_at(picture("contract-half.png"), level->Progress->transform().find_child("Track")->transform_point({-0.3f, 0, -0.6f}));
  EXPECT_GT(bar_after.g, bar_before.g + 0.2f) << "the left half of the bar turns green";
}

}  // namespace
