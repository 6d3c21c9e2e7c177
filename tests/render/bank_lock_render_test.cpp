// The vault lock as a player sees it: the lock's frame glows green once the
// wheels show the code, the line under the lock says to tap the door, and
// the thief shows in the doorway once it opens.
#include "levels/security/bank_lock.h"
#include "render/level_picture.h"
#include "scenes/bank_lock_scene.h"

namespace {

class BankLockPicture : public render_test::LevelPicture {
 protected:
  void SetUp() override {
    LevelPicture::SetUp();
    manager = load_level<BankLock_GameManager>(scenes::kBankLockScene);
  }
  // A point on the glowing frame, between the frame's edge and the panel's.
  glm::vec3 frame_point() {
    return manager->doorEmission->transform().transform_point({0.0f, 0.47f, -0.5f});
  }

  BankLock_GameManager* manager = nullptr;
};

TEST_F(BankLockPicture, TheFrameGlowsWhenTheCodeIsSetAndTheThiefShowsWhenTheDoorOpens) {
  ASSERT_NE(manager, nullptr);
  manager->Begin_Unlocking();
  frames(90);
  const glm::vec3 locked = colour_at(picture("vault-locked.png"), frame_point());
  EXPECT_LT(locked.g, 0.6f) << "dark steel while locked";

  for (int i = 0; i < 4; ++i) manager->gearDigits[static_cast<size_t>(i)]->currentNumber = manager->code_digit(i);
  frames(2);
  ASSERT_TRUE(manager->passedDigitGears);
  const glm::vec3 ready = colour_at(picture("vault-ready.png"), frame_point());
  EXPECT_GT(ready.g, 0.8f);
  EXPECT_GT(ready.g, ready.r + 0.3f) << "green";

  const glm::vec3 chest = manager->Thief->transform().position() + glm::vec3(0, 1.2f, 0);
  manager->Thief->set_active(false);
  manager->vaultDoor->play("Open");
  frames(120);
  const glm::vec3 empty = colour_at(picture("vault-open-empty.png"), chest);
  manager->Thief->set_active(true);
  frames(1);
  const glm::vec3 thief = colour_at(picture("vault-thief.png"), chest);
  EXPECT_GT(glm::distance(thief, empty), 0.2f) << "the thief stands out from the dark doorway";
}

}  // namespace

namespace {

// The line that says to tap the door shows once the code is set, on both
// phone shapes: nothing on the door stands in front of it.
class BankLockTip : public render_test::PhoneLevelPicture {};

TEST_P(BankLockTip, TheLineUnderTheLockShowsOnceTheCodeIsSet) {
  auto* manager = load_phone_level<BankLock_GameManager>(scenes::kBankLockScene);
  ASSERT_NE(manager, nullptr);
  manager->Begin_Unlocking();
  frames(120);  // the camera in at the lock
  for (int i = 0; i < 4; ++i) manager->gearDigits[static_cast<size_t>(i)]->currentNumber = manager->code_digit(i);
  frames(2);
  ASSERT_TRUE(manager->doorTip->active_self());
  const engine::gl::Pixels with = phone_picture("vault-door-tip");
  manager->doorTip->set_active(false);
  const engine::gl::Pixels without = picture("vault-door-no-tip.png");
  int drawn = 0;  // pixels the line's letters change
  for (int y = 0; y < with.height; ++y) {
    for (int x = 0; x < with.width; ++x) {
      const uint8_t* a = with.at(x, y);
      const uint8_t* b = without.at(x, y);
      if (std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 60) ++drawn;
    }
  }
  EXPECT_GT(drawn, 400) << "the line is hidden behind the lock or the handle";
}

INSTANTIATE_TEST_SUITE_P(Phone, BankLockTip, ::testing::ValuesIn(render_test::kPhoneShapes), render_test::phone_shape_name);

}  // namespace
