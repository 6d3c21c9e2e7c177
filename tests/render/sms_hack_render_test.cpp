// The phone pattern as a player sees it: only the kept dots are drawn, the
// ghost finger rests on the first of them, connected dots and the line
// between them turn green, and the phone shows itself unlocked at the end.
#include "levels/security/sms_hack.h"
#include "platform/ui/rect_transform.h"
#include "render/level_picture.h"
#include "scenes/sms_hack_scene.h"

namespace {

using render_test::PhoneLevelPicture;

class SmsHackPicture : public PhoneLevelPicture {
 protected:
  void SetUp() override {
    PhoneLevelPicture::SetUp();
    manager = load_phone_level<SmsHack_LevelManager>(scenes::kSmsHackScene);
    frames(1);
    ASSERT_NE(manager, nullptr);
  }
  glm::vec2 centre(const engine::GameObject& o) const { return engine::ui_screen_rect(o).center(); }
  // A point on a dot's ring.
  glm::vec2 ring(const engine::GameObject& dot) const {
    const engine::Rect r = engine::ui_screen_rect(dot);
    return {r.center().x, r.min.y + r.size().y * 0.07f};
  }
  std::vector<engine::GameObject*> kept() const {
    std::vector<engine::GameObject*> out;
    for (const auto& d : manager->Pattern) {
      if (d) out.push_back(d.get());
    }
    return out;
  }
  static bool green(glm::vec3 c) { return c.g > c.r + 0.3f && c.g > c.b + 0.3f; }
  static float brightness(glm::vec3 c) { return (c.r + c.g + c.b) / 3.0f; }

  SmsHack_LevelManager* manager = nullptr;
};

TEST_P(SmsHackPicture, KeptDotsShowWithTheGhostFingerTheLineTurnsGreenAndThePhoneUnlocks) {
  // The ghost finger rests on the first kept dot at the start of its slide.
  frames(5);
  const auto run = kept();
  const auto start = phone_picture("pattern-start");
  for (engine::GameObject* dot : run) EXPECT_GT(brightness(colour(start, ring(*dot))), 0.75f) << dot->name;
  // Where a removed dot was, only the dark screen and a faint mark show.
  const engine::GameObject& grid = *game.find("PatternGrid");
  int removed_seen = 0;
  for (engine::Transform* slot : grid.transform().children()) {
    if (slot->game_object().name != "Slot") continue;
    bool covered = false;
    for (engine::GameObject* dot : run) covered = covered || glm::distance(centre(*dot), centre(slot->game_object())) < 2.0f;
    if (covered) continue;
    const glm::vec2 where = centre(slot->game_object()) + glm::vec2(0, -engine::ui_screen_rect(*run[0]).size().y * 0.43f);
    EXPECT_LT(brightness(colour(start, where)), 0.45f) << "no ring where a dot was removed";
    ++removed_seen;
  }
  EXPECT_EQ(removed_seen, 9 - static_cast<int>(run.size()));
  const glm::vec3 finger = colour(start, centre(*game.find("HintFinger")));
  EXPECT_GT(finger.r, finger.b + 0.3f) << "the gold ghost finger is drawn over the white dot";

  // Three dots connected, the finger still down: green dots and a green line.
  const glm::vec2 a = centre(*run[0]), b = centre(*run[1]), c = centre(*run[2]);
  game.pointer().push_down(a);
  frames(1);
  for (int i = 1; i <= 8; ++i) {
    game.pointer().push_move(glm::mix(a, b, i / 8.0f));
    frames(1);
  }
  for (int i = 1; i <= 8; ++i) {
    game.pointer().push_move(glm::mix(b, c, i / 8.0f));
    frames(1);
  }
  ASSERT_EQ(manager->Connections.size(), 3u);
  const auto mid = phone_picture("pattern-connect");
  EXPECT_TRUE(green(colour(mid, ring(*run[0]))));
  EXPECT_TRUE(green(colour(mid, ring(*run[2]))));
  EXPECT_FALSE(green(colour(mid, ring(*run[3])))) << "a dot not yet reached stays white";
  EXPECT_TRUE(green(colour(mid, glm::mix(a, b, 0.5f)))) << "the line between the first two";

  for (size_t i = 3; i < run.size(); ++i) {
    const glm::vec2 from = centre(*run[i - 1]), to = centre(*run[i]);
    for (int s = 1; s <= 8; ++s) {
      game.pointer().push_move(glm::mix(from, to, s / 8.0f));
      frames(1);
    }
  }
  game.pointer().push_up(centre(*run.back()));
  frames(2);
  ASSERT_TRUE(manager->unlocked);
  const auto end = phone_picture("pattern-unlocked");
  const engine::Rect card = engine::ui_screen_rect(*game.find("Unlocked"));
  const glm::vec3 panel = colour(end, {card.min.x + card.size().x * 0.06f, card.center().y});
  EXPECT_GT(panel.g, panel.r + 0.08f) << "the green unlocked card";
  EXPECT_TRUE(green(colour(end, ring(*run.back()))));
}

INSTANTIATE_TEST_SUITE_P(Phone, SmsHackPicture, ::testing::ValuesIn(render_test::kPhoneShapes),
                         render_test::phone_shape_name);

}  // namespace
