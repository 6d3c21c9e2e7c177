// Screen framing: projection and rays agree, a camera framed for landscape
// keeps its width on an upright screen, and a play area fits every shape.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/render/camera.h"

namespace {

engine::Camera& make_camera(engine::Engine& e, float design_aspect) {
  engine::GameObject& o = e.create("Main Camera");
  o.tag = "MainCamera";
  o.transform().local_position = {0, 0, -10};
  auto& cam = o.add<engine::Camera>();
  cam.field_of_view = 50.0f;
  cam.design_aspect = design_aspect;
  return cam;
}

TEST(Camera, RaysThroughProjectedPointsComeBackToThem) {
  for (glm::ivec2 screen : {glm::ivec2(1920, 1080), glm::ivec2(390, 844)}) {
    engine::Engine e;
    e.set_screen_size(screen);
    engine::Camera& cam = make_camera(e, 16.0f / 9.0f);
    for (glm::vec3 p : {glm::vec3(0, 0, 0), glm::vec3(2, -1, 3), glm::vec3(-3, 2, -4)}) {
      const glm::vec3 s = cam.world_to_screen(p);
      const engine::Ray ray = cam.screen_point_to_ray({s.x, s.y});
      const float along = glm::dot(p - ray.origin, ray.direction);
      EXPECT_LT(glm::distance(ray.at(along), p), 1e-3f) << screen.x << "x" << screen.y;
    }
  }
}

TEST(Camera, AnUprightScreenStillSeesWhatALandscapeOneSeesAcross) {
  engine::Engine wide;
  wide.set_screen_size({1920, 1080});
  engine::Camera& landscape = make_camera(wide, 16.0f / 9.0f);
  // A point at the right edge of the landscape picture.
  const engine::Ray edge = landscape.screen_point_to_ray({1920.0f, 540.0f});
  const glm::vec3 p = edge.at(10.0f);

  engine::Engine tall;
  tall.set_screen_size({390, 844});
  engine::Camera& upright = make_camera(tall, 16.0f / 9.0f);
  const glm::vec3 s = upright.world_to_screen(p);
  EXPECT_NEAR(s.x, 390.0f, 0.5f) << "the same point sits on the right edge";
  EXPECT_NEAR(s.y, 422.0f, 0.5f);
  EXPECT_GT(upright.vertical_fov(390.0f / 844.0f), 50.0f);

  // Wider than designed, or with no design aspect: the field of view holds.
  EXPECT_FLOAT_EQ(upright.vertical_fov(21.0f / 9.0f), 50.0f);
  upright.design_aspect = 0.0f;
  EXPECT_FLOAT_EQ(upright.vertical_fov(390.0f / 844.0f), 50.0f);
}

// A camera tipped down at a table, framing a box on it, on screens of every
// shape and pixel ratio, with and without a notch.
TEST(Camera, APlayAreaFitsInsideTheSafeAreaLessItsBandsOnEveryShape) {
  const glm::vec3 lo{-4.0f, 1.0f, -1.5f}, hi{4.0f, 1.4f, 2.5f};
  const struct {
    glm::ivec2 screen;
    float ratio;
    glm::vec4 insets;
  } cases[] = {{{1920, 1080}, 1, {}},        {{844, 390}, 1, {}},     {{2532, 1170}, 3, {141, 0, 141, 63}},
               {{900, 700}, 1, {}},          {{800, 800}, 2, {}},     {{390, 844}, 1, {}},
               {{1170, 2532}, 3, {0, 141, 0, 102}}, {{2400, 600}, 1, {}}};
  for (const auto& c : cases) {
    const glm::ivec2 screen = c.screen;
    SCOPED_TRACE(testing::Message() << screen.x << "x" << screen.y << " at " << c.ratio);
    engine::Engine e;
    e.set_screen_size(screen);
    e.set_screen_traits({c.ratio, c.insets, false});
    engine::Camera& cam = make_camera(e, 16.0f / 9.0f);
    cam.transform().local_position = {0, 8.6f, -2.3f};
    cam.transform().set_local_euler({70, 0, 0});
    cam.play_area = engine::Camera::PlayArea{lo, hi, {11, 64, 11, 11}, glm::vec4{11, 115, 11, 11}};

    const glm::vec4 rect = cam.play_rect(screen);
    const float top = screen.y > screen.x ? 115.0f : 64.0f;
    EXPECT_NEAR(rect.y, c.insets.y + top * c.ratio, 1e-3f) << "the top band is CSS px below the safe area's top";
    EXPECT_NEAR(rect.x, c.insets.x + 11.0f * c.ratio, 1e-3f);
    EXPECT_NEAR(rect.x + rect.z, screen.x - c.insets.z - 11.0f * c.ratio, 1e-3f);
    EXPECT_NEAR(rect.y + rect.w, screen.y - c.insets.w - 11.0f * c.ratio, 1e-3f);

    glm::vec2 seen_min(1e9f), seen_max(-1e9f);
    for (int i = 0; i < 8; ++i) {
      const glm::vec3 corner{(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z};
      const glm::vec3 s = cam.world_to_screen(corner);
      EXPECT_GT(s.z, 0.0f);
      seen_min = glm::min(seen_min, glm::vec2(s));
      seen_max = glm::max(seen_max, glm::vec2(s));
    }
    EXPECT_GE(seen_min.x, rect.x - 0.5f);
    EXPECT_GE(seen_min.y, rect.y - 0.5f);
    EXPECT_LE(seen_max.x, rect.x + rect.z + 0.5f);
    EXPECT_LE(seen_max.y, rect.y + rect.w + 0.5f);
    // As large as it fits: it touches both sides of the rect on one axis.
    const bool fills_width = seen_min.x < rect.x + 1.0f && seen_max.x > rect.x + rect.z - 1.0f;
    const bool fills_height = seen_min.y < rect.y + 1.0f && seen_max.y > rect.y + rect.w - 1.0f;
    EXPECT_TRUE(fills_width || fills_height) << seen_min.x << "," << seen_min.y << " .. " << seen_max.x << "," << seen_max.y;

    // The ray through any screen point still comes back to what it shows.
    const glm::vec3 middle = (lo + hi) * 0.5f;
    const glm::vec3 s = cam.world_to_screen(middle);
    const engine::Ray ray = cam.screen_point_to_ray({s.x, s.y});
    EXPECT_LT(glm::distance(ray.at(glm::dot(middle - ray.origin, ray.direction)), middle), 1e-3f);
    EXPECT_EQ(ray.origin, cam.eye(screen));
  }
}

TEST(Camera, WithoutAPlayAreaTheCameraStandsWhereItIs) {
  engine::Engine e;
  engine::Camera& cam = make_camera(e, 0.0f);
  EXPECT_EQ(cam.eye({390, 844}), glm::vec3(0, 0, -10));
  EXPECT_EQ(cam.play_rect({390, 844}), glm::vec4(0, 0, 390, 844));
}

}  // namespace
