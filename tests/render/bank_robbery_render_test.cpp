// The bank robbery as a player sees it on a phone: the radar cone covers the
// alarm buttons while the robber watches them and swings off them when he
// turns, the lit button glows, the banner turns from red to green, and the
// police and the panel show at the end.
#include <functional>

#include "levels/security/bank_robbery.h"
#include "levels/security/robbery_hint.h"
#include "platform/ui/rect_transform.h"
#include "render/level_picture.h"
#include "scenes/bank_robbery_scene.h"
#include "support/step_until.h"

namespace {

using render_test::PhoneLevelPicture;

class BankRobberyPicture : public PhoneLevelPicture {
 protected:
  void SetUp() override {
    PhoneLevelPicture::SetUp();
    manager = load_phone_level<RobberyLevel_Manager>(scenes::kBankRobberyScene);
    ASSERT_NE(manager, nullptr);
  }
  bool frames_until(const std::function<bool()>& ready, double seconds) {
    return testing_support::step_until(game, ready, seconds);
  }
  engine::GameObject& cap(engine::GameObject& button) { return button.transform().child(0)->game_object(); }
  // The top of a button's cap, where a finger lands.
  glm::vec2 cap_top(engine::GameObject& button) {
    return screen(cap(button).transform().position() + glm::vec3(0, 0.08f, 0));
  }
  // A point of the banner's pill away from its text.
  glm::vec2 banner_edge() {
    const engine::Rect r = engine::ui_screen_rect(*game.find("Banner"));
    return {r.min.x + r.size().y * 0.15f, r.center().y};  // left of the words, which may fill the width
  }

  RobberyLevel_Manager* manager = nullptr;
};

TEST_P(BankRobberyPicture, TheConeShowsWhenItIsSafeAndTheLitButtonGlows) {
  const auto start = phone_picture("robbery-start");
  const glm::vec3 go = colour(start, screen(*game.find("InitGame")));
  EXPECT_GT(go.g, go.r + 0.3f) << "the START control is green";

  tap(screen(*game.find("InitGame")));
  frames(10);
  const glm::vec3 counter_point{-0.9f, 1.0f, -1.0f};  // the counter top between two buttons
  const auto watching = phone_picture("robbery-watching");
  const glm::vec3 watched = colour(watching, screen(counter_point));
  const glm::vec3 banner_watching = colour(watching, banner_edge());
  EXPECT_GT(banner_watching.r, banner_watching.g + 0.3f) << "a red banner while he watches";
  for (const auto& b : manager->SOS_Buttons) {
    const glm::vec3 c = colour(watching, cap_top(*b));
    EXPECT_GT(c.r, c.g + 0.15f) << "dark red caps";
    EXPECT_LT(c.r, 0.75f);
  }

  // He turns: a button lights, and the cone is off the counter.
  ASSERT_TRUE(frames_until([&] { return RobberyHint::lit_button(*manager) != nullptr; }, 10.0));
  frames(30);
  ASSERT_NE(RobberyHint::lit_button(*manager), nullptr);
  const auto safe = phone_picture("robbery-safe");
  const glm::vec3 clear = colour(safe, screen(counter_point));
  EXPECT_GT(clear.g, watched.g + 0.06f) << "the counter is no longer under the red cone";
  const glm::vec3 banner_safe = colour(safe, banner_edge());
  EXPECT_GT(banner_safe.g, banner_safe.r + 0.2f) << "a green banner when it is safe";
  engine::GameObject& lit = RobberyHint::lit_button(*manager)->game_object();
  const glm::vec3 glow = colour(safe, cap_top(lit));
  EXPECT_GT(glow.r, 0.8f);
  EXPECT_GT(glow.g, 0.7f) << "the lit cap glows yellow";
  // Where the robber faces now, the cone reddens the floor beside him.
  const engine::Transform* turn = manager->maskedTheif->transform().find_child("Turn");
  glm::vec3 ahead = turn->rotation() * glm::vec3(0, 0, 1);
  ahead.y = 0;
  const glm::vec3 in_cone = turn->position() + glm::normalize(ahead) * 1.4f + glm::vec3(0, 1.06f, 0);
  const glm::vec3 cone = colour(safe, screen(in_cone));
  EXPECT_GT(cone.r, cone.g + 0.12f) << "the cone is drawn where he looks";
}

TEST_P(BankRobberyPicture, ThePoliceAndThePanelShowAtTheEnd) {
  tap(screen(*game.find("InitGame")));
  for (int sent = 0; sent < 3; ++sent) {
    ASSERT_TRUE(frames_until([&] { return RobberyHint::lit_button(*manager) != nullptr; }, 40.0));
    tap(screen(cap(RobberyHint::lit_button(*manager)->game_object())));
  }
  ASSERT_EQ(manager->completedButtons, 3);
  // The officer has walked in from the door.
  ASSERT_TRUE(frames_until([&] { return manager->policeCharacter->active_self(); }, 1.0));
  frames(100);
  const auto police = phone_picture("robbery-police");
  const glm::vec3 uniform = colour(police, screen(manager->policeCharacter->transform().position() + glm::vec3(0, 1.22f, 0)));
  EXPECT_GT(uniform.b, uniform.r + 0.1f) << "the navy uniform where the officer stands";
  ASSERT_TRUE(frames_until([&] { return manager->NextLevel->active_self(); }, 6.0));
  frames(70);
  const auto end = phone_picture("robbery-end");
  const engine::Rect card = engine::ui_screen_rect(game.find("NextLevel")->transform().find_child("Card")->game_object());
  const glm::vec3 paper = colour(end, {card.min.x + 12.0f, card.center().y});
  EXPECT_GT(paper.r, 0.9f);
  EXPECT_GT(paper.b, 0.9f) << "the panel's white card";
}

INSTANTIATE_TEST_SUITE_P(Phone, BankRobberyPicture, ::testing::ValuesIn(render_test::kPhoneShapes),
                         render_test::phone_shape_name);

}  // namespace
