#include "platform/draw/drawing_canvas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

using namespace engine;

namespace {

constexpr float kDt = 1.0f / 60.0f;

// A camera at z = -10 looking down +z at a 4 x 2 check at the origin, its
// canvas 200 x 100 pixels, so local (x, y) lands on pixel ((x + 0.5) * 200, (0.5 - y) * 100).
struct CanvasFixture : ::testing::Test {
  Engine e;
  Camera* camera = nullptr;
  DrawingCanvas* canvas = nullptr;
  std::vector<std::string> events;
  Connection down_connection, up_connection;

  void SetUp() override {
    GameObject& cam = e.create("Main Camera");
    cam.tag = "MainCamera";
    cam.transform().local_position = {0.0f, 0.0f, -10.0f};
    camera = &cam.add<Camera>();

    e.begin_batch();
    GameObject& check = e.create("Check");
    check.transform().local_scale = {4.0f, 2.0f, 1.0f};
    check.add<MeshRenderer>(Mesh::Quad, nullptr);
    canvas = &check.add<DrawingCanvas>();
    canvas->resolution = {200, 100};
    canvas->brush_size = 4.0f;
    e.end_batch();

    down_connection = canvas->pen_down.subscribe([this](Object*, const PenEventArgs&) { events.push_back("down"); });
    up_connection = canvas->pen_up.subscribe([this](Object*, const PenEventArgs&) { events.push_back("up"); });
  }

  // Screen point of a local point on the check's surface.
  glm::vec2 at(float x, float y) const {
    return glm::vec2(camera->world_to_screen(canvas->transform().transform_point({x, y, 0.0f})));
  }
  uint8_t ink(int x, int y) const { return canvas->image()->alpha(x, y); }
  int inked_pixels() const {
    int n = 0;
    const Image8& img = *canvas->image();
    for (int y = 0; y < img.height; ++y)
      for (int x = 0; x < img.width; ++x) n += img.alpha(x, y) > 0 ? 1 : 0;
    return n;
  }
};

TEST_F(CanvasFixture, TheSurfaceShowsTheCanvasTexture) {
  EXPECT_EQ(canvas->texture(), "draw/Check");
  ASSERT_NE(canvas->image(), nullptr);
  EXPECT_EQ(canvas->image()->width, 200);
  EXPECT_EQ(canvas->image()->height, 100);
  const auto& material = canvas->game_object().get<MeshRenderer>()->material;
  ASSERT_NE(material, nullptr);
  EXPECT_EQ(material->get_texture("_MainTex"), "draw/Check");
  EXPECT_EQ(inked_pixels(), 0);
}

TEST_F(CanvasFixture, AFastStrokeLeavesNoGaps) {
  // One frame from the left edge to the right: a single long jump.
  e.pointer().push_down(at(-0.4f, 0.0f));
  e.step(kDt);
  e.pointer().push_move(at(0.4f, 0.0f));
  e.step(kDt);
  for (int x = 20; x <= 180; ++x) ASSERT_EQ(ink(x, 50), 255) << "gap at x=" << x;
  EXPECT_EQ(ink(100, 20), 0);

  // A V drawn within one frame: its corner is only in the pointer's path.
  canvas->clear();
  e.pointer().push_move(at(-0.4f, 0.4f));
  e.pointer().push_move(at(0.0f, -0.4f));
  e.pointer().push_move(at(0.4f, 0.4f));
  e.pointer().push_up(at(0.4f, 0.4f));
  e.step(kDt);
  EXPECT_EQ(ink(100, 89), 255);  // the corner
  EXPECT_EQ(ink(60, 50), 255);   // half way down the left leg
  EXPECT_EQ(ink(140, 50), 255);  // half way up the right leg
  EXPECT_EQ(ink(100, 20), 0);    // inside the V
}

TEST_F(CanvasFixture, PenUpFollowsOnlyAPressThatLandedOnTheCanvas) {
  const glm::vec2 on = at(0.0f, 0.0f), off = at(1.5f, 0.0f);

  // Pressed beside the check, dragged over it and released there: nothing.
  e.pointer().push_down(off);
  e.step(kDt);
  e.pointer().push_move(on);
  e.step(kDt);
  e.pointer().push_up(on);
  e.step(kDt);
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(inked_pixels(), 0);

  // Pressed on it: pen-down at once, pen-up only on the release, even off the check.
  e.pointer().push_down(on);
  e.step(kDt);
  EXPECT_EQ(events, std::vector<std::string>{"down"});
  EXPECT_TRUE(canvas->painting());
  e.pointer().push_move(off);
  e.step(kDt);
  e.step(kDt);
  EXPECT_EQ(events, std::vector<std::string>{"down"});
  e.pointer().push_up(off);
  e.step(kDt);
  EXPECT_EQ(events, (std::vector<std::string>{"down", "up"}));
  EXPECT_FALSE(canvas->painting());
  EXPECT_GT(inked_pixels(), 0);

  // A tap on the check: one pair.
  e.pointer().push_down(on);
  e.pointer().push_up(on);
  e.step(kDt);
  e.step(kDt);
  EXPECT_EQ(events, (std::vector<std::string>{"down", "up", "down", "up"}));
}

TEST_F(CanvasFixture, HidingTheCanvasMidStrokeEndsItWithoutPenUp) {
  e.pointer().push_down(at(0.0f, 0.0f));
  e.step(kDt);
  canvas->game_object().set_active(false);
  e.step(kDt);
  canvas->game_object().set_active(true);
  e.pointer().push_up(at(0.1f, 0.0f));
  e.step(kDt);
  EXPECT_EQ(events, std::vector<std::string>{"down"});
  EXPECT_FALSE(canvas->painting());
}

TEST_F(CanvasFixture, ScreenUiOverTheCanvasTakesThePress) {
  GameObject& ui = e.create("HUD");
  ui.add<Canvas>();
  GameObject& panel = e.create("Panel", &ui);
  const glm::vec2 p = at(0.0f, 0.0f);
  panel.add<RectTransform>().place({0, 0}, p - glm::vec2(20.0f), {40.0f, 40.0f}, {0, 0});
  panel.add<Image>(glm::vec4(1.0f));

  e.pointer().push_down(p);
  e.step(kDt);
  e.pointer().push_up(p);
  e.step(kDt);
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(inked_pixels(), 0);
}

TEST_F(CanvasFixture, ClearWipesTheInkAndIsAnOperation) {
  e.pointer().push_down(at(-0.2f, 0.1f));
  e.pointer().push_move(at(0.2f, -0.1f));
  e.pointer().push_up(at(0.2f, -0.1f));
  e.step(kDt);
  e.step(kDt);
  ASSERT_GT(inked_pixels(), 0);
  const unsigned before = Sprites::of(e).find(canvas->texture())->version;
  EXPECT_TRUE(canvas->game_object().call("Clear"));
  EXPECT_EQ(inked_pixels(), 0);
  EXPECT_GT(Sprites::of(e).find(canvas->texture())->version, before);  // the renderer uploads it again
}

TEST_F(CanvasFixture, StrokePointsLieOnTheSurfaceWhereThePointerWent) {
  e.pointer().push_down(at(-0.25f, 0.25f));
  e.pointer().push_move(at(0.25f, -0.25f));
  e.pointer().push_move(at(1.0f, -0.25f));  // off the check
  e.step(kDt);
  const auto& stroke = canvas->stroke();
  ASSERT_EQ(stroke.size(), 3u);
  EXPECT_NEAR(stroke[0].world.x, -1.0f, 1e-3f);  // scaled by 4 x 2
  EXPECT_NEAR(stroke[0].world.y, 0.5f, 1e-3f);
  EXPECT_NEAR(stroke[0].world.z, 0.0f, 1e-3f);
  EXPECT_NEAR(stroke[1].pixel.x, 150.0f, 0.05f);
  EXPECT_NEAR(stroke[1].pixel.y, 75.0f, 0.05f);
  EXPECT_TRUE(stroke[1].on_canvas);
  EXPECT_FALSE(stroke[2].on_canvas);
}

// A check point as the signing levels lay them over the canvas: a small
// collider that notes whether a stroke was in progress when the pointer came.
struct Marker : Component {
  const DrawingCanvas* canvas = nullptr;
  std::vector<std::string>* events = nullptr;
  std::string name;
  void on_pointer_enter() override { events->push_back(name + (canvas->painting() ? " while painting" : " idle")); }
};

TEST_F(CanvasFixture, CheckPointsCrossedOnTheLastFrameComeBeforePenUp) {
  for (float x : {-1.0f, 1.0f}) {
    GameObject& point = e.create(x < 0 ? "left" : "right");
    point.transform().local_position = {x, 0.0f, -0.05f};  // just in front of the check
    point.add<BoxCollider>().size = glm::vec3(0.2f);
    auto& marker = point.add<Marker>();
    marker.canvas = canvas;
    marker.events = &events;
    marker.name = point.name;
  }
  e.pointer().push_down(at(-0.1f, 0.0f));  // world x = -0.4: between the points
  e.step(kDt);
  e.pointer().push_move(at(-0.25f, 0.0f));  // onto the left point
  e.step(kDt);
  e.pointer().push_move(at(0.25f, 0.0f));  // across to the right one and lifted, all in one frame
  e.pointer().push_up(at(0.25f, 0.0f));
  e.step(kDt);
  EXPECT_EQ(events, (std::vector<std::string>{"down", "left while painting", "right while painting", "up"}));
}

TEST(DrawingCanvas, ATiltedCanvasMapsRaysToItsOwnPixels) {
  Engine e;
  GameObject& cam = e.create("Camera");
  cam.transform().local_position = {0.0f, 4.0f, -6.0f};
  cam.transform().local_rotation = euler_degrees({20.0f, 0.0f, 0.0f});  // looking down at the desk
  const Camera& camera = cam.add<Camera>();

  e.begin_batch();
  GameObject& paper = e.create("Paper");
  paper.transform().local_position = {0.5f, 0.0f, 1.0f};
  paper.transform().local_rotation = euler_degrees({90.0f, 20.0f, 0.0f});  // lying face up, turned a little
  paper.transform().local_scale = {3.0f, 2.0f, 1.0f};
  auto& canvas = paper.add<DrawingCanvas>();
  canvas.resolution = {300, 200};
  e.end_batch();

  const glm::vec2 locals[] = {{0.0f, 0.0f}, {0.25f, -0.25f}, {-0.45f, 0.4f}, {0.7f, 0.0f}};
  for (glm::vec2 l : locals) {
    const glm::vec2 screen(camera.world_to_screen(paper.transform().transform_point({l.x, l.y, 0.0f})));
    StrokePoint p;
    ASSERT_TRUE(canvas.project(screen, p));
    EXPECT_NEAR(p.pixel.x, (l.x + 0.5f) * 300.0f, 0.2f);
    EXPECT_NEAR(p.pixel.y, (0.5f - l.y) * 200.0f, 0.2f);
    EXPECT_EQ(p.on_canvas, std::abs(l.x) <= 0.5f && std::abs(l.y) <= 0.5f);
  }
  // Pointing at the sky never meets the desk.
  StrokePoint sky;
  EXPECT_FALSE(canvas.project({960.0f, 0.0f}, sky));
}

}  // namespace
