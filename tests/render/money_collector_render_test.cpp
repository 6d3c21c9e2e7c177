// The coin collector as a player sees it, landscape and upright: the heaps in
// their own colours, the ghost finger on the first button, the vacuum tinted
// with the chosen type and its plate glowing while it is full, and the panel
// at the end.
#include "app/game_setup.h"
#include "levels/cash/money_collector.h"
#include "platform/base/log.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "render/gl_context.h"
#include "render/kept_picture.h"
#include "scenes/money_collector_scene.h"
#include "support/collector_hand.h"
#include "support/log_capture.h"

namespace {

using render_test::RenderTest;

glm::vec3 colour_at(const engine::gl::Pixels& p, glm::ivec2 at) {
  const uint8_t* px = p.at(at.x, at.y);
  return glm::vec3(px[0], px[1], px[2]) / 255.0f;
}

class MoneyCollectorPicture : public RenderTest, public ::testing::WithParamInterface<glm::ivec2> {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    game.set_screen_size(GetParam());
    bankday::setup_game(game);
    game.load_scene_now(scenes::kMoneyCollectorScene);
    hand.frames(90);  // the heaps settle
  }
  engine::gl::Pixels picture(const std::string& name) { return render_test::keep_picture(draw(game), name); }
  glm::ivec2 screen_of(const glm::vec3& world) {
    const glm::vec3 s = engine::Camera::main(game)->world_to_screen(world);
    return {static_cast<int>(s.x), static_cast<int>(s.y)};
  }
  // The kind whose colour the seen one is nearest, by hue (light and shade aside).
  static std::string nearest_kind(glm::vec3 seen) {
    const struct {
      const char* name;
      glm::vec3 colour;
    } kinds[] = {{"Silver", {0.79f, 0.82f, 0.85f}}, {"Gold", {1.0f, 0.78f, 0.24f}}, {"Diamond", {0.5f, 0.88f, 1.0f}}};
    auto hue = [](glm::vec3 c) { return c / std::max(std::max(c.r, c.g), std::max(c.b, 1e-3f)); };
    std::string best;
    float best_distance = 1e9f;
    for (const auto& k : kinds) {
      const float d = glm::distance(hue(seen), hue(k.colour));
      if (d < best_distance) best_distance = d, best = k.name;
    }
    return best;
  }

  testing_support::LogCapture log;
  engine::Engine game;
  testing_support::CollectorHand hand{game};
};

TEST_P(MoneyCollectorPicture, HeapsTheVacuumsTintThePlatesGlowAndThePanelShowWhereTheyAre) {
  const engine::gl::Pixels start = picture("collector-start");
  // The top coins of each heap show in their type's colour, outside the emblem.
  for (const char* type : {"Silver", "Gold", "Diamond"}) {
    int seen = 0, right = 0;
    for (engine::GameObject* c : hand.coins(type)) {
      if (c->transform().position().y < 1.14f) continue;  // under the top layer
      const glm::vec3 rim = c->transform().transform_point({0.0f, 1.0f, -0.44f});  // the side towards the camera
      const std::string kind = nearest_kind(colour_at(start, screen_of(rim)));
      ++seen;
      right += kind == type;
    }
    ASSERT_GT(seen, 3) << type;
    EXPECT_GE(right * 4, seen * 3) << type << ": " << right << " of " << seen;
  }

  hand.start_play();
  hand.frames(20);
  engine::GameObject& ghost = hand.object("HintFingerUI");
  ASSERT_TRUE(ghost.active_in_hierarchy());
  const glm::vec2 ghost_at = bankday::screen_point(ghost).value();
  const glm::vec3 on_button = colour_at(picture("collector-hint"), glm::ivec2(ghost_at));
  EXPECT_GT(on_button.r + on_button.g + on_button.b, 2.6f) << "the white finger over the first button";

  // Diamond chosen, part of its heap in the glass: the glass turns blue.
  const glm::vec3 glass_point = hand.object("VaccumObj").transform().transform_point({0.0f, 0.6f, -0.5f});
  const glm::vec3 clear = colour_at(start, screen_of(glass_point));
  hand.choose("Diamond");
  hand.fill("Diamond");
  ASSERT_TRUE(hand.manager().isFull);
  const glm::vec3 glass_now = hand.object("VaccumObj").transform().transform_point({0.0f, 0.6f, -0.5f});
  const engine::gl::Pixels full = picture("collector-full");
  const glm::vec3 tinted = colour_at(full, screen_of(glass_now));
  EXPECT_GT(tinted.b - tinted.r, clear.b - clear.r + 0.1f) << "the glass takes the diamond colour";

  // Its plate glows around its rim, on the side towards the camera.
  const glm::vec3 plate = hand.position("TargetPlateDiamond");
  float brighter = 0.0f;
  for (glm::vec3 side : {glm::vec3(0, 0, -1), glm::vec3(1, 0, 0), glm::vec3(-1, 0, 0)}) {
    const glm::ivec2 beside = screen_of(glm::vec3(plate.x, 1.012f, plate.z) + side * 0.95f);
    const glm::vec3 before = colour_at(start, beside), glowing = colour_at(full, beside);
    brighter = std::max(brighter, (glowing.r + glowing.g + glowing.b) - (before.r + before.g + before.b));
  }
  EXPECT_GT(brighter, 0.3f);

  hand.pour_on("Diamond");
  hand.choose("Silver");
  hand.glide_to(hand.position("StartPlateSilver") - glm::vec3(0.3f, 0.0f, 0.6f));
  picture("collector-poured");
  hand.fill("Silver");
  hand.pour_on("Silver");
  hand.choose("Gold");
  hand.fill("Gold");
  hand.pour_on("Gold");
  hand.frames(60 * 4);
  ASSERT_TRUE(hand.manager().NextLevel->active_in_hierarchy());
  const engine::gl::Pixels end = picture("collector-panel");
  const glm::vec2 card = bankday::screen_point(hand.manager().NextLevel->transform().find_child("Card")->game_object()).value();
  const glm::vec3 paper = colour_at(end, glm::ivec2(card) + glm::ivec2(0, GetParam().y / 40));
  EXPECT_GT(paper.r + paper.g + paper.b, 2.7f) << "the panel's card in the middle";
}

INSTANTIATE_TEST_SUITE_P(PhoneSizes, MoneyCollectorPicture, ::testing::Values(glm::ivec2(844, 390), glm::ivec2(390, 844)));

}  // namespace
