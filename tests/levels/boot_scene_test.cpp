// The boot scene as the player first sees it, on the phone's two shapes.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/camera.h"
#include "scenes/boot_scene.h"
#include "support/level_fixture.h"

namespace {

class Boot : public testing_support::LevelTest {
 protected:
  // The bank's width on the screen, its steps' ends, as a share of the screen's.
  float bank_share() const {
    const engine::Transform& steps = game.find("Steps")->transform();
    const float left = screen(steps.transform_point({-0.5f, 0.0f, -0.5f})).x;
    const float right = screen(steps.transform_point({0.5f, 0.0f, -0.5f})).x;
    return std::abs(right - left) / static_cast<float>(game.screen_size().x);
  }
};

// Upright the bank fills most of the width, not a landscape's share of it;
// sideways it stands whole in the middle as before.
TEST_F(Boot, TheBankFillsMostOfAnUprightPhonesWidthAndStandsWholeSideways) {
  game.load_scene_now(scenes::kBootScene);
  game.set_screen_size({390, 844});
  frames(1);
  const float upright = bank_share();
  EXPECT_GT(upright, 0.55f);
  EXPECT_LT(upright, 0.95f) << "and all of it shows";
  game.set_screen_size({844, 390});
  frames(1);
  const float sideways = bank_share();
  EXPECT_GT(sideways, 0.2f);
  EXPECT_LT(sideways, 0.6f);
}

}  // namespace
