// Camera effects and the blur panel on the GPU.
#include <gtest/gtest.h>

#include "effects/bw_effect.h"
#include "effects/grab_pass.h"
#include "effects/grayscale.h"
#include "gl_context.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

using namespace engine;
using render_test::RenderTest;

namespace {

constexpr float kDt = 1.0f / 60.0f;

// A colourful scene: boxes of three colours, lit, over a blue sky.
Camera& colourful_scene(Engine& e) {
  GameObject& cam = e.create("Main Camera");
  cam.tag = "MainCamera";
  cam.transform().local_position = {0, 0, -5};
  Camera& camera = cam.add<Camera>();
  camera.clear_color = {0.2f, 0.5f, 0.9f, 1.0f};
  const glm::vec4 colours[] = {{1, 0.1f, 0.1f, 1}, {0.1f, 0.9f, 0.2f, 1}, {1, 0.8f, 0.1f, 1}};
  for (int i = 0; i < 3; ++i) {
    GameObject& box = e.create("Box");
    box.transform().local_position = {static_cast<float>(i) * 1.5f - 1.5f, 0, 0};
    box.transform().set_local_euler({20, 30, 0});
    box.add<MeshRenderer>(Mesh::Box, Material::lit(colours[i]));
  }
  return camera;
}

int max_difference(const gl::Pixels& a, const gl::Pixels& b) {
  int worst = 0;
  for (size_t i = 0; i < a.rgba.size(); ++i) worst = std::max(worst, std::abs(a.rgba[i] - b.rgba[i]));
  return worst;
}

bool is_grey(const uint8_t* p) { return p[0] == p[1] && p[1] == p[2]; }

}  // namespace

TEST_F(RenderTest, GrayscaleMakesEveryPixelGrey) {
  Engine e({.screen_size = {96, 64}});
  Grayscale& gray = colourful_scene(e).game_object().add<Grayscale>();
  e.step(kDt);
  const auto picture = draw(e);
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) ASSERT_TRUE(is_grey(picture.at(x, y))) << x << "," << y;
  }
  EXPECT_GE(renderer().stats().post_passes, 1);

  // Disabled, it is off: the colours are back.
  gray.set_enabled(false);
  EXPECT_FALSE(is_grey(draw(e).at(48, 32)));
}

TEST_F(RenderTest, BlackAndWhiteAtZeroChangesNothingAndAtOneMatchesGreyscale) {
  Engine e({.screen_size = {96, 64}});
  Camera& camera = colourful_scene(e);
  e.step(kDt);
  const auto plain = draw(e);

  BWEffect& bw = camera.game_object().add<BWEffect>();
  e.step(kDt);
  const auto at_zero = draw(e);
  EXPECT_EQ(at_zero.rgba, plain.rgba);  // bit for bit
  EXPECT_EQ(renderer().stats().post_passes, 1);  // a copy only

  bw.intensity = 1.0f;
  const auto at_one = draw(e);
  bw.set_enabled(false);
  Grayscale& gray = camera.game_object().add<Grayscale>();
  e.step(kDt);
  const auto grey = draw(e);
  EXPECT_LE(max_difference(at_one, grey), 2);

  // Half way lies between the colour and the grey picture.
  gray.set_enabled(false);
  bw.set_enabled(true);
  bw.intensity = 0.5f;
  const auto half = draw(e);
  EXPECT_GT(max_difference(half, plain), 10);
  EXPECT_GT(max_difference(half, grey), 10);
}

TEST_F(RenderTest, EffectsChainInComponentOrder) {
  Engine e({.screen_size = {64, 64}});
  Camera& camera = colourful_scene(e);
  camera.game_object().add<BWEffect>().intensity = 0.0f;  // a copy
  camera.game_object().add<Grayscale>();
  e.step(kDt);
  const auto picture = draw(e);
  EXPECT_EQ(renderer().stats().post_passes, 2);
  for (auto [x, y] : {std::pair{10, 10}, {32, 32}, {50, 40}}) EXPECT_TRUE(is_grey(picture.at(x, y)));
}

TEST_F(RenderTest, BlurPanelSoftensTheEdgeBehindItAndTintsIt) {
  // Behind: the left half black, the right half white; the panel straddles the edge.
  Engine e({.screen_size = {200, 100}});
  GameObject& cam = e.create("Main Camera");
  cam.add<Camera>().clear_color = {1, 1, 1, 1};
  GameObject& canvas = e.create("Canvas");
  canvas.add<Canvas>();
  GameObject& left = e.create("Left", &canvas);
  left.add<RectTransform>().place({0, 0}, {0, 0}, {100, 100}, {0, 0});
  left.add<Image>(glm::vec4(0, 0, 0, 1));
  GameObject& panel = e.create("Panel", &canvas);
  panel.add<RectTransform>().place({0, 0}, {50, 20}, {100, 60}, {0, 0});
  panel.add<Image>(glm::vec4(1.0f));
  GrabPass& grab = panel.add<GrabPass>();
  grab.Distortion = 2.0f;
  e.step(kDt);
  auto picture = draw(e);
  // Outside the panel the edge stays sharp; inside, near the edge, it is grey.
  EXPECT_LT(picture.at(97, 10)[0], 10);
  EXPECT_GT(picture.at(103, 10)[0], 245);
  const int inside_dark = picture.at(97, 50)[0], inside_light = picture.at(103, 50)[0];
  EXPECT_GT(inside_dark, 40);
  EXPECT_LT(inside_light, 215);
  EXPECT_LT(inside_dark, inside_light);
  // Far from the edge the panel shows what is behind.
  EXPECT_LT(picture.at(55, 50)[0], 10);
  EXPECT_GT(picture.at(145, 50)[0], 245);

  // A red tint with alpha below 1 reaches the picture as it is: half over white.
  grab.color = {1, 0, 0, 0.5f};
  e.step(kDt);
  picture = draw(e);
  const uint8_t* tinted = picture.at(145, 50);
  EXPECT_GT(tinted[0], 245);
  EXPECT_NEAR(tinted[1], 128, 4);
  EXPECT_NEAR(tinted[2], 128, 4);
}

// An opaque image drawn after the panel must not take away what the panel
// blurs: the black under both stays black up to the panel's edge.
TEST_F(RenderTest, BlurPanelSeesWhatALaterOpaqueImageCovers) {
  Engine e({.screen_size = {400, 300}});
  GameObject& cam = e.create("Main Camera");
  cam.add<Camera>().clear_color = {1, 1, 1, 1};
  GameObject& canvas = e.create("Canvas");
  canvas.add<Canvas>();
  const auto image = [&](glm::vec2 top_left, glm::vec2 size, glm::vec4 colour) -> GameObject& {
    GameObject& o = e.create("Image", &canvas);
    o.add<RectTransform>().place({0, 0}, top_left, size, {0, 0});
    o.add<Image>(colour);
    return o;
  };
  image({0, 0}, {400, 300}, {0, 0, 0, 1});
  image({20, 20}, {200, 200}, glm::vec4(1.0f)).add<GrabPass>().Distortion = 2.0f;
  image({200, 0}, {200, 300}, glm::vec4(1.0f));
  e.step(kDt);
  const auto picture = draw(e);
  EXPECT_LT(picture.at(198, 120)[0], 10);
  EXPECT_GT(picture.at(202, 120)[0], 245);
}
