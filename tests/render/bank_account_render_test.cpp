// The account login as a player sees it: the PIN pad rises beside the
// monitor with its keys readable, and Enter turns bright green once the
// typed code is right.
#include "levels/security/bank_account.h"
#include "render/level_picture.h"
#include "scenes/bank_account_scene.h"

namespace {

class BankAccountPicture : public render_test::LevelPicture {
 protected:
  void SetUp() override {
    LevelPicture::SetUp();
    manager = load_level<BankAccount_GameManager>(scenes::kBankAccountScene);
    ASSERT_NE(manager, nullptr);
  }
  glm::vec3 key_colour(const engine::gl::Pixels& p, const char* key) {
    // Near a corner of the cap, clear of its caption.
    return colour_at(p, game.find(key)->transform().transform_point({0.38f, 0.3f, -0.5f}));
  }

  BankAccount_GameManager* manager = nullptr;
};

TEST_F(BankAccountPicture, ThePadRisesAndEnterLightsWhenTheCodeIsRight) {
  const glm::vec3 hidden = key_colour(picture("login-start.png"), "Key5");
  manager->BeginATM();
  frames(260);
  manager->DisplayAccountInfo();
  frames(110);
  const engine::gl::Pixels shown = picture("login-pad.png");
  const glm::vec3 key = key_colour(shown, "Key5");
  EXPECT_GT(key.r, 0.75f) << "a light key cap";
  EXPECT_GT(glm::distance(key, hidden), 0.2f) << "not there before the pad rose";
  const glm::vec3 dark = key_colour(shown, "Enter_keyCap");
  EXPECT_GT(dark.g, dark.r + 0.15f);

  manager->input_pinCode = manager->passcode_str;
  manager->slotIndex = 5;
  frames(2);
  const glm::vec3 bright = key_colour(picture("login-enter.png"), "Enter_keyCap");
  EXPECT_GT(bright.g, dark.g + 0.15f) << "the usable Enter is the bright green";
}

}  // namespace
