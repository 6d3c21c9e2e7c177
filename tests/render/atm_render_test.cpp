// The ATM as a player sees it: the keypad's Enter key dark, then bright once
// the PIN is typed, the PIN on the blue screen, the ink of a signature on
// the check while it is drawn, and a key lit under the mouse.
#include "app/screen_point.h"
#include "components/drive_thru_drawer.h"
#include "levels/teller/atm.h"
#include "render/level_picture.h"
#include "scenes/atm_scene.h"

namespace {

class AtmPicture : public render_test::LevelPicture {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    atm = load_level<ATM_GameManager>(scenes::kAtmScene);
    ASSERT_NE(atm, nullptr);
  }
  // A point on a key's face beside its label.
  glm::ivec2 key_face(const std::string& key) {
    return screen_of(game.find(key)->transform().transform_point({0.38f, 0.3f, -0.5f}));
  }
  void tap_key(const std::string& key) {
    const glm::vec2 at = *bankday::screen_point(*game.find(key));
    game.pointer().push_down(at);
    frames(1);
    game.pointer().push_up(at);
    frames(1);
  }

  ATM_GameManager* atm = nullptr;
};

TEST_F(AtmPicture, EnterTurnsFromDarkToBrightGreenAndTheInkShowsOnTheCheck) {
  tap_key("BeginATM");  // the start control; its card goes away
  frames(60 * 5);
  const engine::gl::Pixels pin_screen = picture("atm-pin.png");
  const glm::vec3 dark = colour_at(pin_screen, key_face("Enter_keyCap"));
  EXPECT_GT(dark.g, dark.r + 0.15f) << "green";
  EXPECT_LT(dark.g, 0.6f) << "and dark";
  const glm::vec3 digit = colour_at(pin_screen, key_face("Key5"));
  EXPECT_GT(digit.r, 0.6f) << "digit keys are light";
  const glm::vec3 esc = colour_at(pin_screen, key_face("Esc"));
  EXPECT_GT(esc.r, esc.g + 0.2f) << "Esc is red";
  const glm::vec3 glass = colour_at(pin_screen, screen_of(game.find("Glass")->transform().transform_point({0.45f, -0.45f, 0})));
  EXPECT_GT(glass.b, glass.r + 0.1f) << "the screen is blue";

  for (int d : atm->arr_pinCode) tap_key("Key" + std::to_string(d));
  frames(2);
  const glm::vec3 bright = colour_at(picture("atm-pin-typed.png"), key_face("Enter_keyCap"));
  EXPECT_GT(bright.g, dark.g + 0.15f) << "Enter lights up";

  tap_key("Enter_keyCap");
  tap_key("Enter_keyCap");
  frames(70);
  ASSERT_TRUE(atm->drawer->active_in_hierarchy());
  const engine::Transform& guide = *atm->drawer->transform().find_child("GuideLine");
  // Half a stroke just above the line, held.
  const glm::vec2 from = glm::vec2(screen_of(guide.transform_point({-0.45f, 0, 0}))) - glm::vec2(0, 12);
  const glm::vec2 to = glm::vec2(screen_of(guide.transform_point({0.0f, 0, 0}))) - glm::vec2(0, 12);
  const glm::vec3 before = colour_at(picture("atm-check.png"), glm::ivec2(glm::mix(from, to, 0.5f)));
  game.pointer().push_down(from);
  frames(1);
  for (int i = 1; i <= 12; ++i) {
    game.pointer().push_move(glm::mix(from, to, static_cast<float>(i) / 12.0f));
    frames(1);
  }
  const glm::vec3 inked = colour_at(picture("atm-signing.png"), glm::ivec2(glm::mix(from, to, 0.5f)));
  EXPECT_GT(before.r, 0.8f) << "the signing box is pale";
  EXPECT_LT(inked.r, 0.4f) << "the ink is dark on it";
  EXPECT_GT(inked.b, inked.r) << "and blue";
}

TEST_F(AtmPicture, AKeyUnderTheMouseIsDrawnBrighterAndSquashesWhenPressed) {
  tap_key("BeginATM");
  frames(60 * 5);
  const glm::vec3 before = colour_at(picture("atm-keys.png"), key_face("Key5"));
  game.pointer().push_move(*bankday::screen_point(*game.find("Key5")));
  frames(1);
  const engine::gl::Pixels hovered = picture("atm-key-hovered.png");
  EXPECT_GT(colour_at(hovered, key_face("Key5")).r, before.r + 0.08f) << "lit under the mouse";
  EXPECT_NEAR(colour_at(hovered, key_face("Key6")).r, before.r, 0.01f) << "its neighbour as it was";
  game.pointer().push_down(*bankday::screen_point(*game.find("Key5")));
  frames(3);
  picture("atm-key-pressed.png");  // squashed, sinking in: for a person to look at
}

}  // namespace
