// Screen UI in the picture: text where its rect says, rounded images, sprites,
// the drawing canvas's ink, and batching.
#include <gtest/gtest.h>

#include <cstdlib>

#include "gl_context.h"
#include "platform/draw/drawing_canvas.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/sprite.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

using namespace engine;
using render_test::RenderTest;

namespace {

constexpr float kDt = 1.0f / 60.0f;

GameObject& white_screen(Engine& e) {
  GameObject& cam = e.create("Main Camera");
  cam.tag = "MainCamera";
  cam.transform().local_position = {0, 0, -5};
  cam.add<Camera>().clear_color = {1, 1, 1, 1};
  GameObject& canvas = e.create("Canvas");
  canvas.add<Canvas>();
  return canvas;
}

GameObject& element(GameObject& parent, glm::vec2 top_left, glm::vec2 size) {
  GameObject& o = parent.engine().create("Element", &parent);
  o.add<RectTransform>().place({0, 0}, top_left, size, {0, 0});
  return o;
}

bool dark(const uint8_t* p) { return p[0] < 128 && p[1] < 128 && p[2] < 128; }

// The smallest rect holding every dark pixel; empty when none.
Rect dark_bounds(const gl::Pixels& picture) {
  Rect r{{1e9f, 1e9f}, {-1e9f, -1e9f}};
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      if (!dark(picture.at(x, y))) continue;
      r.min = glm::min(r.min, glm::vec2(x, y));
      r.max = glm::max(r.max, glm::vec2(x + 1, y + 1));
    }
  }
  return r;
}

}  // namespace

TEST_F(RenderTest, ScreenTextIsDrawnInsideItsRectAndAlignedThere) {
  for (Text::Align align : {Text::Align::Left, Text::Align::Center, Text::Align::Right}) {
    Engine e({.screen_size = {320, 180}});
    GameObject& canvas = white_screen(e);
    const glm::vec2 top_left{60, 50}, size{200, 60};
    Text& text = element(canvas, top_left, size).add<Text>("Bank 42 $", 40.0f, glm::vec4(0, 0, 0, 1));
    text.align = align;
    e.step(kDt);
    const Rect ink = dark_bounds(draw(e));
    ASSERT_LT(ink.min.x, ink.max.x) << "no text drawn";
    EXPECT_GE(ink.min.x, top_left.x);
    EXPECT_GE(ink.min.y, top_left.y);
    EXPECT_LE(ink.max.x, top_left.x + size.x);
    EXPECT_LE(ink.max.y, top_left.y + size.y);
    EXPECT_GT(ink.size().y, 20.0f);  // capitals of a 40-pixel line
    const float left_gap = ink.min.x - top_left.x, right_gap = top_left.x + size.x - ink.max.x;
    switch (align) {
      case Text::Align::Left: EXPECT_LE(left_gap, 5.0f); break;
      case Text::Align::Right: EXPECT_LE(right_gap, 5.0f); break;
      case Text::Align::Center: EXPECT_NEAR(left_gap, right_gap, 5.0f); break;
    }
    EXPECT_GT(left_gap + right_gap, 10.0f);  // the text is narrower than its rect
  }
}

TEST_F(RenderTest, LongTextWrapsInsideItsRectAndSymbolsDraw) {
  Engine e({.screen_size = {320, 240}});
  GameObject& canvas = white_screen(e);
  Text& text = element(canvas, {40, 40}, {240, 160}).add<Text>("one two three four five", 40.0f, glm::vec4(0, 0, 0, 1));
  e.step(kDt);
  Rect ink = dark_bounds(draw(e));
  EXPECT_GE(ink.min.x, 40.0f);
  EXPECT_LE(ink.max.x, 280.0f);
  EXPECT_GT(ink.size().y, 80.0f);  // more than one line

  text.text = "\xE2\x82\xAC \xC2\xA3 \xE2\x80\xA2 \xE2\x9C\x93 \xE2\x9C\x97";  // the symbols the game uses
  ink = dark_bounds(draw(e));
  EXPECT_GT(ink.size().x, 100.0f);
}

TEST_F(RenderTest, RoundedImageLeavesItsCornersClearAndFillsItsMiddle) {
  Engine e({.screen_size = {200, 200}});
  GameObject& canvas = white_screen(e);
  element(canvas, {50, 50}, {100, 100}).add<Image>(glm::vec4(0, 0, 0, 1)).corner_radius = 40.0f;
  GameObject& square = element(canvas, {0, 0}, {20, 20});
  square.add<Image>(glm::vec4(0, 0, 0, 1));
  e.step(kDt);
  const auto picture = draw(e);
  EXPECT_TRUE(dark(picture.at(100, 100)));
  EXPECT_TRUE(dark(picture.at(100, 52)));   // edge middle
  EXPECT_FALSE(dark(picture.at(52, 52)));   // rounded off
  EXPECT_FALSE(dark(picture.at(147, 147)));
  EXPECT_TRUE(dark(picture.at(1, 1)));      // the square keeps its corner
  EXPECT_FALSE(dark(picture.at(25, 25)));
}

// A large image is drawn in pieces (its inside with a plainer program): half
// see-through over white, any piece drawn twice would come out darker and any
// gap white, and the inside must match a small image of the same colour.
TEST_F(RenderTest, LargeRoundedImageDrawsInPiecesWithoutSeamOrOverlap) {
  Engine e({.screen_size = {400, 400}});
  GameObject& canvas = white_screen(e);
  const glm::vec4 half_blue{0.1f, 0.3f, 0.9f, 0.5f};
  element(canvas, {20, 20}, {360, 300}).add<Image>(half_blue).corner_radius = 50.0f;
  element(canvas, {20, 340}, {40, 40}).add<Image>(half_blue);  // small: in one piece
  e.step(kDt);
  const auto picture = draw(e);
  EXPECT_EQ(renderer().stats().draw_calls, 3);  // the rim, the inside, the small one
  const uint8_t* small = picture.at(40, 360);
  const auto same = [&](const uint8_t* p) {
    for (int c = 0; c < 3; ++c) {
      if (std::abs(p[c] - small[c]) > 1) return false;
    }
    return true;
  };
  int unlike = 0;
  for (int y = 20; y < 320; ++y) {
    for (int x = 20; x < 380; ++x) {
      const bool in_corner = (x < 70 || x >= 330) && (y < 70 || y >= 270);
      if (!in_corner && !same(picture.at(x, y))) ++unlike;
    }
  }
  EXPECT_EQ(unlike, 0);
  EXPECT_TRUE(same(picture.at(40, 40)));       // a corner's inside
  EXPECT_FALSE(same(picture.at(22, 22)));      // rounded off
  EXPECT_EQ(picture.at(22, 22)[0], 255);
}

// What an opaque large image covers is not drawn under it; anything it lets
// show (its rounded corners, its own see-through colour or sprite) still is.
TEST_F(RenderTest, AnOpaqueImageHidesWhatIsUnderItsMiddleAndNothingElse) {
  struct Case {
    const char* name;
    glm::vec4 colour;
    const char* sprite;  // 4x4, opaque or with a see-through middle
    bool hides;
  };
  Image8 holed = solid_image(4, 4, {0, 0, 1, 1});
  for (int y = 1; y < 3; ++y) {
    for (int x = 1; x < 3; ++x) holed.set_pixel(x, y, glm::vec4(0.0f));
  }
  for (const Case& c : {Case{"opaque", {0, 0, 1, 1}, "", true}, Case{"see-through colour", {0, 0, 1, 0.5f}, "", false},
                        Case{"see-through sprite", {1, 1, 1, 1}, "test/holed", false}}) {
    SCOPED_TRACE(c.name);
    Engine e({.screen_size = {400, 300}});
    GameObject& canvas = white_screen(e);
    Sprites::of(e).add("test/holed", holed);
    element(canvas, {0, 0}, {400, 300}).add<Image>(glm::vec4(1, 0, 0, 1));
    Image& cover = element(canvas, {50, 50}, {300, 200}).add<Image>(c.colour, c.sprite);
    cover.corner_radius = 40.0f;
    e.step(kDt);
    const auto picture = draw(e);
    // The cover in eleven pieces (corners, edges, inside); the red under it
    // whole, or in the four pieces around the cover's middle.
    EXPECT_EQ(renderer().stats().triangles - 2 * 11, c.hides ? 2 * 4 : 2);
    EXPECT_EQ(picture.at(10, 10)[0], 255);  // red beside the cover
    EXPECT_GT(picture.at(52, 52)[0], 200);  // red in its rounded-off corner
    const uint8_t* middle = picture.at(200, 150);
    if (c.hides) {
      EXPECT_LT(middle[0], 5);
      EXPECT_GT(middle[2], 250);
    } else {
      EXPECT_GT(middle[0], 100);  // the red shows through
    }
  }
}

TEST_F(RenderTest, CanvasScalerScalesTheUi) {
  Engine e({.screen_size = {400, 200}});
  GameObject& canvas = white_screen(e);
  canvas.add<CanvasScaler>().reference_resolution = {200, 100};  // twice the size on this screen
  element(canvas, {10, 10}, {20, 20}).add<Image>(glm::vec4(0, 0, 0, 1));
  e.step(kDt);
  const Rect ink = dark_bounds(draw(e));
  EXPECT_EQ(ink.min, glm::vec2(20, 20));
  EXPECT_EQ(ink.max, glm::vec2(60, 60));
}

TEST_F(RenderTest, ImagesAndTextBatchIntoOneDrawUntilTheSpriteChanges) {
  Engine e({.screen_size = {200, 200}});
  GameObject& canvas = white_screen(e);
  for (int i = 0; i < 5; ++i) {
    GameObject& button = element(canvas, {10, 10.0f + 30.0f * static_cast<float>(i)}, {100, 25});
    button.add<Image>(glm::vec4(0.2f, 0.6f, 0.2f, 1)).corner_radius = 8;
    element(button, {0, 0}, {100, 25}).add<Text>("OK", 20.0f);
  }
  e.step(kDt);
  draw(e);
  EXPECT_EQ(renderer().stats().draw_calls, 1);  // no meshes; all UI in one batch

  Sprites::of(e).add("test/dot", circle_image(16, {1, 0, 0, 1}));
  element(canvas, {150, 10}, {40, 40}).add<Image>(glm::vec4(1.0f), "test/dot");
  element(canvas, {150, 60}, {40, 40}).add<Image>(glm::vec4(0, 0, 1, 1));
  e.step(kDt);
  const auto picture = draw(e);
  EXPECT_EQ(renderer().stats().draw_calls, 3);  // plain, sprite, plain
  const uint8_t* dot = picture.at(170, 30);
  EXPECT_GT(dot[0], 200);
  EXPECT_LT(dot[1], 60);
  Sprites::of(e).remove("test/dot");
}

TEST_F(RenderTest, SpritesUploadOnlyWhenTheirVersionChanges) {
  Engine e({.screen_size = {64, 64}});
  GameObject& canvas = white_screen(e);
  Sprites::of(e).add("test/changing", solid_image(4, 4, {1, 0, 0, 1}));
  element(canvas, {0, 0}, {64, 64}).add<Image>(glm::vec4(1.0f), "test/changing");
  e.step(kDt);
  EXPECT_GT(draw(e).at(32, 32)[0], 200);
  EXPECT_EQ(renderer().stats().texture_uploads, 1);
  draw(e);
  EXPECT_EQ(renderer().stats().texture_uploads, 0);

  fill(*Sprites::of(e).modify("test/changing"), {0, 0, 1, 1});
  const auto picture = draw(e);
  EXPECT_EQ(renderer().stats().texture_uploads, 1);
  EXPECT_GT(picture.at(32, 32)[2], 200);
  EXPECT_LT(picture.at(32, 32)[0], 30);
  Sprites::of(e).remove("test/changing");
}

TEST_F(RenderTest, AStrokeOnTheDrawingCanvasAppearsInThePicture) {
  Engine e({.screen_size = {200, 200}});
  GameObject& cam = e.create("Main Camera");
  cam.tag = "MainCamera";
  cam.transform().local_position = {0, 0, -5};
  cam.add<Camera>().clear_color = {1, 1, 1, 1};
  e.begin_batch();
  GameObject& paper = e.create("Paper");
  paper.transform().local_scale = {4, 4, 1};
  paper.add<MeshRenderer>(Mesh::Quad, Material::unlit({1, 1, 1, 1}));
  auto& board = paper.add<DrawingCanvas>();
  board.resolution = {128, 128};
  board.brush_size = 10.0f;
  board.ink_color = {0, 0, 0.3f, 1};
  e.end_batch();
  e.step(kDt);
  const auto before = draw(e);
  EXPECT_FALSE(dark(before.at(100, 100)));

  // Drag across the middle of the paper.
  e.pointer().push_down({60, 100});
  e.step(kDt);
  e.pointer().push_move({100, 100});
  e.pointer().push_move({140, 100});
  e.step(kDt);
  e.pointer().push_up({140, 100});
  e.step(kDt);
  const auto after = draw(e);
  for (int x : {70, 100, 130}) EXPECT_TRUE(dark(after.at(x, 100))) << x;
  EXPECT_FALSE(dark(after.at(100, 60)));  // only where the stroke went
}
