// The money counter as a player sees it, landscape and upright: the baskets'
// numbers, the bundle's stamp large enough to read at phone size, the lamp
// by the button, and the panel at the end.
#include "app/game_setup.h"
#include "app/screen_point.h"
#include "levels/cash/money_counter.h"
#include "platform/render/camera.h"
#include "render/gl_context.h"
#include "render/kept_picture.h"
#include "scenes/money_counter_scene.h"
#include "support/log_capture.h"

namespace {

using render_test::RenderTest;

glm::vec3 colour_at(const engine::gl::Pixels& p, glm::vec2 at) {
  const uint8_t* px = p.at(static_cast<int>(at.x), static_cast<int>(at.y));
  return glm::vec3(px[0], px[1], px[2]) / 255.0f;
}

class MoneyCounterPicture : public RenderTest, public ::testing::WithParamInterface<glm::ivec2> {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    game.set_screen_size(GetParam());
    bankday::setup_game(game);
    game.load_scene_now(scenes::kMoneyCounterScene);
    frames(2);
    manager = game.find_first<MoneyCounter_GameManager>();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) game.step(1.0f / 60.0f);
  }
  void tap(const engine::Transform& t) { tap(t.game_object()); }
  void tap(const engine::GameObject& o) {
    const glm::vec2 at = bankday::screen_point(o).value_or(glm::vec2(-1.0f));
    game.pointer().push_down(at);
    frames(1);
    game.pointer().push_up(at);
    frames(1);
  }
  engine::gl::Pixels picture(const std::string& name) { return render_test::keep_picture(draw(game), name); }
  glm::vec2 screen_of(const glm::vec3& world) {
    const glm::vec3 s = engine::Camera::main(game)->world_to_screen(world);
    return {s.x, s.y};
  }

  testing_support::LogCapture log;
  engine::Engine game;
  MoneyCounter_GameManager* manager = nullptr;
};

TEST_P(MoneyCounterPicture, TheStampReadsAtPhoneSizeAndThePanelShowsAtTheEnd) {
  picture("counter-start");
  tap(*game.find("BeginATM"));
  frames(40);
  const engine::gl::Pixels ready = picture("counter-ready");
  // The lamp by the button is green while it takes a press.
  const glm::vec3 lamp = colour_at(ready, bankday::screen_point(*game.find("ReadyLamp")).value());
  EXPECT_GT(lamp.g, lamp.r + 0.2f);

  tap(*manager->Button);
  frames(150);
  ASSERT_TRUE(manager->recentCollectable);
  const engine::gl::Pixels out = picture("counter-bundle");
  // The stamp's line of digits is at least 12 pixels high on the screen, in
  // the direction of the shorter side of a phone held either way.
  const engine::Transform& sticker = *manager->recentCollectable->transform().find_child("sticker");
  const float height = sticker.game_object().get<engine::TextMesh>()->character_size;
  const glm::vec2 top = screen_of(sticker.transform_point({0, height * 0.5f, 0}));
  const glm::vec2 bottom = screen_of(sticker.transform_point({0, -height * 0.5f, 0}));
  EXPECT_GE(glm::distance(top, bottom), 12.0f);
  // Its card is light and its ink is dark red where the digits are.
  const glm::vec2 middle = screen_of(sticker.position());
  bool ink = false;
  for (int dx = -12; dx <= 12 && !ink; ++dx) {
    const glm::vec3 c = colour_at(out, middle + glm::vec2(dx, 0));
    ink = c.r > 0.45f && c.g < 0.35f && c.b < 0.35f;
  }
  EXPECT_TRUE(ink) << "red digits on the stamp";

  // The rounds played out: the panel's card shows in the middle.
  const engine::TextMesh* labels[] = {manager->roundValue1.get(), manager->roundValue2.get(), manager->roundValue3.get()};
  for (int round = 0; round < 3; ++round) {
    if (round > 0) {
      tap(*manager->Button);
      frames(150);
    }
    tap(*labels[round]->transform().parent());
    frames(30);
    if (round == 0) picture("counter-sent");
  }
  frames(150);
  ASSERT_TRUE(manager->NextLevel->active_in_hierarchy());
  const engine::gl::Pixels end = picture("counter-panel");
  const glm::vec2 card = bankday::screen_point(manager->NextLevel->transform().find_child("Card")->game_object()).value();
  const glm::vec3 paper = colour_at(end, card + glm::vec2(0, GetParam().y / 40));
  EXPECT_GT(paper.r + paper.g + paper.b, 2.7f);
}

INSTANTIATE_TEST_SUITE_P(PhoneSizes, MoneyCounterPicture, ::testing::Values(glm::ivec2(844, 390), glm::ivec2(390, 844)));

}  // namespace
