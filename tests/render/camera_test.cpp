// Screen framing: projection and rays agree, and a camera framed for
// landscape keeps its width on an upright screen.
#include <gtest/gtest.h>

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

}  // namespace
