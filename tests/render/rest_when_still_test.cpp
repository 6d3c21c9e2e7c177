// Rest when still: a frame whose picture cannot differ from the last one drawn
// is left undrawn, and whatever changes the picture (a tween, a timed
// sequence, a label, a colour, a repainted sprite, particles, the camera, an
// effect, the screen) or a finger on the screen is drawn the frame it happens.
// The last test draws every frame of a whole autoplay and checks each frame
// left undrawn against the picture drawn last.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/autoplay.h"
#include "app/game_setup.h"
#include "app/screen_point.h"
#include "effects/bw_effect.h"
#include "platform/core/engine.h"
#include "platform/core/task.h"
#include "platform/render/camera.h"
#include "platform/render/idle_motion.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particles.h"
#include "platform/render/rest_when_still.h"
#include "platform/render/sprite.h"
#include "platform/tween/tween.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "render/gl_context.h"
#include "scenes/sign_contract_scene.h"
#include "scenes/money_sorting_scene.h"
#include "support/log_capture.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr glm::ivec2 kScreen{844, 390};

// Runs an action once, `delay` seconds after it is asked for, as a level's
// timed sequence does.
class Later : public engine::Component {
 public:
  void after(double delay, std::function<void()> action) { start_coroutine(run(delay, std::move(action))); }

 private:
  engine::Task run(double delay, std::function<void()> action) {
    co_await engine::wait_seconds(delay);
    action();
  }
};

// A camera with a camera effect, a box, a painted sprite, particles that are
// not playing, and a screen label over a screen image.
struct StillScene {
  StillScene() {
    game.set_screen_size(kScreen);
    game.begin_batch();  // every field set before anything wakes
    engine::GameObject& camera_object = game.create("Camera");
    camera_object.tag = "MainCamera";
    camera = &camera_object.add<engine::Camera>();
    camera_object.transform().local_position = {0, 1, -5};
    effect = &camera_object.add<BWEffect>();
    engine::GameObject& box_object = game.create("Box");
    box = &box_object.add<engine::MeshRenderer>(engine::Mesh::Box, engine::Material::lit({0.8f, 0.2f, 0.2f, 1.0f}));
    engine::Sprites::of(game).add("test/rest-sprite", engine::solid_image(4, 4, {0, 0, 1, 1}));
    engine::GameObject& sprite_object = game.create("Sprite");
    sprite_object.transform().local_position = {1.5f, 1, 0};
    sprite_object.add<engine::SpriteRenderer>().sprite = "test/rest-sprite";
    particles = &game.create("Sparks").add<engine::ParticleSystem>();
    particles->play_on_awake = false;
    particles->looping = false;
    engine::GameObject& canvas_object = game.create("Canvas");
    canvas_object.add<engine::Canvas>();
    canvas_object.add<engine::CanvasScaler>();
    engine::GameObject& panel = game.create("Panel", &canvas_object);
    panel.add<engine::RectTransform>().place({0.5f, 0.1f}, {0, 0}, {300, 60});
    panel.add<engine::Image>(glm::vec4(1, 1, 1, 0.8f));
    engine::GameObject& label_object = game.create("Label", &panel);
    label_object.add<engine::RectTransform>().stretch();
    label = &label_object.add<engine::Text>("READY", 30.0f, glm::vec4(0, 0, 0, 1));
    later = &game.create("Sequences").add<Later>();
    game.end_batch();
  }
  // Steps one frame; whether the loop draws it.
  bool frame() {
    game.step(kDt);
    return rest.should_draw(game, game.screen_size());
  }
  // The frames of the next n that are drawn.
  std::vector<int> drawn_of(int n) {
    std::vector<int> drawn;
    for (int i = 0; i < n; ++i) {
      if (frame()) drawn.push_back(i);
    }
    return drawn;
  }

  engine::Engine game;
  engine::RestWhenStill rest;
  engine::Camera* camera = nullptr;
  BWEffect* effect = nullptr;
  engine::MeshRenderer* box = nullptr;
  engine::ParticleSystem* particles = nullptr;
  engine::Text* label = nullptr;
  Later* later = nullptr;
};

std::vector<int> frames_from(int first, int last) {
  std::vector<int> out;
  for (int i = first; i <= last; ++i) out.push_back(i);
  return out;
}

TEST(RestWhenStill, AStillScreenIsDrawnOnceAndAFingerOnItEveryFrameItIsDown) {
  StillScene scene;
  EXPECT_EQ(scene.drawn_of(120), std::vector<int>{0}) << "only the first frame of a still screen is drawn";
  EXPECT_TRUE(scene.rest.resting());
  // A finger that lands on nothing still gets an answer at once, and every
  // frame while it is down; once it has lifted the screen rests again.
  scene.game.pointer().push_down({100, 200});
  EXPECT_TRUE(scene.frame()) << "the frame after the finger landed";
  EXPECT_EQ(scene.drawn_of(10), frames_from(0, 9)) << "the finger is held";
  scene.game.pointer().push_up({100, 200});
  EXPECT_TRUE(scene.frame()) << "the frame it lifted";
  EXPECT_EQ(scene.drawn_of(30), std::vector<int>{}) << "at rest again";
  // A new drawing buffer size, and wake() (the window's pixels lost), draw once.
  EXPECT_TRUE(scene.rest.should_draw(scene.game, {400, 300}));
  EXPECT_FALSE(scene.rest.should_draw(scene.game, {400, 300}));
  scene.rest.wake();
  EXPECT_TRUE(scene.rest.should_draw(scene.game, {400, 300}));
  EXPECT_FALSE(scene.rest.should_draw(scene.game, {400, 300}));
}

// A page's first frame is drawn without its key: the next frame is drawn
// (and keyed) whatever it shows, and a still screen rests from then on.
TEST(RestWhenStill, AFrameDrawnUnkeyedIsFollowedByOneDrawnAndKeyed) {
  StillScene scene;
  scene.game.step(kDt);
  scene.rest.draw_unkeyed();
  EXPECT_FALSE(scene.rest.resting());
  EXPECT_EQ(scene.drawn_of(60), std::vector<int>{0});
  EXPECT_TRUE(scene.rest.resting());
  EXPECT_EQ(scene.rest.frames_drawn(), 2);
  EXPECT_EQ(scene.rest.frames_rested(), 59);
}

TEST(RestWhenStill, WhatChangesThePictureIsDrawnTheFrameItChangesIt) {
  struct Case {
    const char* what;
    std::function<void(StillScene&)> change;  // made after the screen has come to rest
    std::vector<int> drawn;                   // of the next 60 frames
  };
  const std::vector<Case> cases = {
      {"a half-second tween of the box", [](StillScene& s) {
         s.game.service<engine::Tween>().move_to(s.box->game_object(), glm::vec3(1, 0, 0), 0.5f, 0.0f,
                                                 engine::Ease::Linear);
       }, frames_from(0, 29)},
      {"a timed sequence that hides the box after 0.5 s", [](StillScene& s) {
         s.later->after(0.5, [&s] { s.box->game_object().set_active(false); });
       }, {29}},
      {"a timed sequence that changes the label after 0.25 s", [](StillScene& s) {
         s.later->after(0.25, [&s] { s.label->text = "GO"; });
       }, {14}},
      {"the label's colour", [](StillScene& s) { s.label->color = {1, 0, 0, 1}; }, {0}},
      {"the panel brightened under the mouse", [](StillScene& s) {
         s.label->transform().parent()->game_object().get<engine::Image>()->brighten = 0.2f;
       }, {0}},
      {"the box's material colour", [](StillScene& s) { s.box->material->set_color({0, 1, 0, 1}); }, {0}},
      {"the same colour set again", [](StillScene& s) { s.box->material->set_color(s.box->material->color()); }, {}},
      {"the sprite repainted", [](StillScene& s) { engine::Sprites::of(s.game).modify("test/rest-sprite"); }, {0}},
      {"a burst of particles", [](StillScene& s) {
         s.particles->start_lifetime = {0.2f, 0.2f};
         s.particles->emit(5);
       }, frames_from(0, 11)},
      {"the camera turned", [](StillScene& s) { s.camera->transform().rotate_world({0, 1, 0}, 5.0f); }, {0}},
      {"the camera's effect strength", [](StillScene& s) { s.effect->intensity = 0.5f; }, {0}},
      {"the screen's size", [](StillScene& s) { s.game.set_screen_size({390, 844}); }, {0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StillScene scene;
    scene.drawn_of(10);
    ASSERT_TRUE(scene.rest.resting());
    c.change(scene);
    EXPECT_EQ(scene.drawn_of(60), c.drawn);
  }
}

// A level's start screen rests until its start control is touched, the touch
// is drawn the next frame, and the level it starts moves.
TEST(RestWhenStill, ALevelWaitingForItsStartRestsAndItsStartIsAnsweredAtOnce) {
  testing_support::LogCapture log;
  engine::Engine game;
  game.set_screen_size(kScreen);
  bankday::setup_game(game);
  ASSERT_TRUE(game.load_scene_now(scenes::kMoneySortingScene));
  engine::RestWhenStill rest;
  int drawn = 0;
  for (int i = 0; i < 120; ++i) {
    game.step(kDt);
    drawn += rest.should_draw(game, kScreen) ? 1 : 0;
  }
  EXPECT_EQ(drawn, 1);
  engine::GameObject* start = game.find("InitGame");
  ASSERT_NE(start, nullptr);
  const std::optional<glm::vec2> at = bankday::screen_point(*start);
  ASSERT_TRUE(at);
  game.pointer().push_down(*at);
  game.step(kDt);
  EXPECT_TRUE(rest.should_draw(game, kScreen));
  game.pointer().push_up(*at);
  game.step(kDt);
  EXPECT_TRUE(rest.should_draw(game, kScreen));
  drawn = 0;
  for (int i = 0; i < 30; ++i) {
    game.step(kDt);
    drawn += rest.should_draw(game, kScreen) ? 1 : 0;
  }
  EXPECT_GT(drawn, 10) << "the level started: its notes come in";
}

class RestWhenStillPicture : public render_test::RenderTest {};

// The whole list played by the bots, twice alike (same seed, same steps):
// the first run notes which frames the loop would leave undrawn, the second
// draws the last frame drawn before each run of undrawn ones and the first
// and last of the run, which must show exactly that picture.
TEST_F(RestWhenStillPicture, FramesLeftUndrawnLookLikeTheOneDrawnLast) {
  constexpr glm::ivec2 kSmall{320, 148};
  const auto play = [](const std::function<void(engine::Engine&, long long frame, bool draw)>& each) {
    testing_support::LogCapture log;
    engine::Engine game;
    game.set_screen_size(kSmall);
    bankday::setup_game(game);
    game.load_scene_now(0);
    bankday::Autoplay autoplay(game);
    engine::RestWhenStill rest;
    for (long long frame = 0; autoplay.tick(); ++frame) {
      game.step(kDt);
      each(game, frame, rest.should_draw(game, kSmall));
    }
    EXPECT_TRUE(autoplay.succeeded()) << autoplay.failure();
  };
  std::vector<bool> drawn;
  play([&drawn](engine::Engine&, long long, bool draw) { drawn.push_back(draw); });
  const auto rests = [&drawn](long long frame) {
    return frame >= 0 && frame < static_cast<long long>(drawn.size()) && !drawn[static_cast<size_t>(frame)];
  };

  engine::gl::Pixels reference;
  int runs = 0, checked = 0;
  std::vector<std::string> differing;
  play([&](engine::Engine& game, long long frame, bool draw) {
    ASSERT_EQ(draw, drawn[static_cast<size_t>(frame)]) << "the two runs went apart at frame " << frame;
    if (draw) {
      if (rests(frame + 1)) reference = this->draw(game), ++runs;
      return;
    }
    if (rests(frame - 1) && rests(frame + 1)) return;  // inside a run
    ++checked;
    if (this->draw(game).rgba != reference.rgba) {
      differing.push_back(game.active_scene_name() + " frame " + std::to_string(game.frame()));
    }
  });
  EXPECT_EQ(differing, std::vector<std::string>{});
  const auto rested = std::count(drawn.begin(), drawn.end(), false);
  EXPECT_GT(rested, static_cast<long>(drawn.size()) / 20) << "the bots leave the screen still now and then";
  EXPECT_GT(runs, 20);
  std::printf("%zu frames, %ld left undrawn in %d runs, %d checked\n", drawn.size(), rested, runs, checked);
}

}  // namespace

// The contract customer breathes and glances, which the loop draws, until no finger has
// touched the screen for a while; then they settle and the screen rests, and
// the next touch wakes them.
TEST(RestWhenStill, PeopleAtRestMoveUntilTheScreenHasBeenLeftAloneThenRest) {
  testing_support::LogCapture log;
  engine::Engine game;
  game.set_screen_size(kScreen);
  bankday::setup_game(game);
  ASSERT_TRUE(game.load_scene_now(scenes::kSignContractScene));
  engine::RestWhenStill rest;
  const auto drawn_of = [&](int frames) {
    int drawn = 0;
    for (int i = 0; i < frames; ++i) {
      game.step(kDt);
      drawn += rest.should_draw(game, kScreen) ? 1 : 0;
    }
    return drawn;
  };
  EXPECT_GT(drawn_of(60), 50) << "breathing";
  const int settle = static_cast<int>((engine::kIdleSeconds + 1.5) / kDt);
  drawn_of(settle - 60);
  EXPECT_EQ(drawn_of(120), 0) << "settled";
  game.pointer().push_down({4.0f, kScreen.y - 4.0f});
  game.pointer().push_up({4.0f, kScreen.y - 4.0f});
  EXPECT_GT(drawn_of(60), 50) << "woken by a touch";
}
