// Golden checks of the 3D picture by pixel rules.
#include <gtest/gtest.h>

#include "gl_context.h"
#include "platform/render/camera.h"
#include "platform/render/idle_motion.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"

using namespace engine;
using render_test::RenderTest;

namespace {

const glm::vec4 kClear{0.2f, 0.4f, 0.9f, 1.0f};

Camera& add_camera(Engine& e, glm::vec3 position = {0, 0, -5}) {
  GameObject& o = e.create("Main Camera");
  o.tag = "MainCamera";
  o.transform().local_position = position;
  Camera& camera = o.add<Camera>();
  camera.clear_color = kClear;
  return camera;
}

GameObject& add_mesh(Engine& e, Mesh mesh, glm::vec3 position, std::shared_ptr<Material> material,
                     glm::vec3 scale = glm::vec3(1.0f)) {
  GameObject& o = e.create("Mesh");
  o.transform().local_position = position;
  o.transform().local_scale = scale;
  o.add<MeshRenderer>(mesh, std::move(material));
  return o;
}

bool near_colour(const uint8_t* p, glm::vec4 c, int tolerance = 2) {
  for (int i = 0; i < 3; ++i) {
    if (std::abs(static_cast<int>(p[i]) - static_cast<int>(c[i] * 255.0f + 0.5f)) > tolerance) return false;
  }
  return true;
}

bool reddish(const uint8_t* p) { return p[0] > 150 && p[1] < 60 && p[2] < 60; }

}  // namespace

TEST_F(RenderTest, RedBoxShowsRedAtTheCentreAndTheClearColourAtTheCorners) {
  Engine e({.screen_size = {160, 120}});
  add_camera(e);
  add_mesh(e, Mesh::Box, {0, 0, 0}, Material::lit({1, 0, 0, 1}));
  e.step(1.0f / 60.0f);
  const auto picture = draw(e);
  ASSERT_EQ(picture.width, 160);
  ASSERT_EQ(picture.height, 120);
  EXPECT_TRUE(reddish(picture.at(80, 60)));
  for (auto [x, y] : {std::pair{0, 0}, {159, 0}, {0, 119}, {159, 119}}) {
    EXPECT_TRUE(near_colour(picture.at(x, y), kClear)) << x << "," << y;
  }
}

// Each primitive, seen from the front and from behind its side, covers the
// middle of the picture: a face wound the wrong way would be culled.
TEST_F(RenderTest, EveryPrimitiveFacesTheCameraFromAnySide) {
  for (Mesh mesh : {Mesh::Box, Mesh::Sphere, Mesh::Cylinder, Mesh::Capsule, Mesh::Quad}) {
    for (glm::vec3 eye : {glm::vec3(0, 0, -5), glm::vec3(0, 0, 5)}) {
      Engine e({.screen_size = {64, 64}});
      Camera& camera = add_camera(e, eye);
      if (eye.z > 0) camera.transform().set_local_euler({0, 180, 0});
      add_mesh(e, mesh, {0, 0, 0}, Material::unlit({1, 0, 0, 1}));
      const bool quad_from_behind = mesh == Mesh::Quad && eye.z > 0;
      e.step(1.0f / 60.0f);
      const auto picture = draw(e);
      EXPECT_EQ(reddish(picture.at(32, 32)), !quad_from_behind) << static_cast<int>(mesh) << " from z " << eye.z;
    }
  }
  // The plane lies flat and faces up: seen from above, not from below.
  for (float height : {5.0f, -5.0f}) {
    Engine e({.screen_size = {64, 64}});
    Camera& camera = add_camera(e, {0, height, 0});
    camera.transform().set_local_euler({height > 0 ? 90.0f : -90.0f, 0, 0});
    add_mesh(e, Mesh::Plane, {0, 0, 0}, Material::unlit({1, 0, 0, 1}));
    e.step(1.0f / 60.0f);
    EXPECT_EQ(reddish(draw(e).at(32, 32)), height > 0) << "plane from y " << height;
  }
}

TEST_F(RenderTest, NearerOpaqueMeshHidesFartherOneAndTransparentOnesBlend) {
  Engine e({.screen_size = {64, 64}});
  add_camera(e);
  add_mesh(e, Mesh::Box, {0, 0, 2}, Material::unlit({0, 0, 1, 1}), glm::vec3(3.0f));
  add_mesh(e, Mesh::Box, {0, 0, 0}, Material::unlit({1, 0, 0, 1}));
  e.step(1.0f / 60.0f);
  EXPECT_TRUE(reddish(draw(e).at(32, 32)));

  // A half-transparent green quad in front of the red box mixes the two.
  add_mesh(e, Mesh::Quad, {0, 0, -1}, Material::unlit({0, 1, 0, 0.5f}), glm::vec3(2.0f));
  e.step(1.0f / 60.0f);
  const gl::Pixels picture = draw(e);
  const uint8_t* mixed = picture.at(32, 32);
  EXPECT_NEAR(mixed[0], 128, 3);
  EXPECT_NEAR(mixed[1], 128, 3);
  EXPECT_LT(mixed[2], 3);
}

TEST_F(RenderTest, EmissionAddsToTheLitColour) {
  Engine e({.screen_size = {64, 64}});
  add_camera(e);
  auto material = Material::lit({0.5f, 0.5f, 0.5f, 1});
  add_mesh(e, Mesh::Box, {0, 0, 0}, material, glm::vec3(3.0f));
  e.step(1.0f / 60.0f);
  const int plain = draw(e).at(32, 32)[0];
  EXPECT_GT(plain, 40);
  EXPECT_LT(plain, 250);
  material->set_color("_EmissionColor", {0.3f, 0, 0, 1});
  const int glowing = draw(e).at(32, 32)[0];
  EXPECT_NEAR(glowing, std::min(255, plain + 77), 3);
}

TEST_F(RenderTest, OpaqueMeshesShareDrawCallsByMeshAndProgram) {
  Engine e({.screen_size = {64, 64}});
  add_camera(e);
  for (int i = 0; i < 20; ++i) {
    add_mesh(e, Mesh::Box, {static_cast<float>(i % 5) - 2, static_cast<float>(i / 5) - 2, 3},
             Material::lit({0.1f * static_cast<float>(i % 10), 0.5f, 0.5f, 1}), glm::vec3(0.5f));
    add_mesh(e, Mesh::Sphere, {static_cast<float>(i % 5) - 2, static_cast<float>(i / 5) - 2, 4},
             Material::lit({0.5f, 0.5f, 0.5f, 1}), glm::vec3(0.5f));
  }
  e.step(1.0f / 60.0f);
  draw(e);
  EXPECT_EQ(renderer().stats().draw_calls, 2);  // 40 meshes of 20 colours: boxes and spheres
  EXPECT_EQ(renderer().stats().cameras, 1);
}

// A renderer makes a shape's buffers when it is first drawn (a start screen
// draws only a few shapes), once: a shape drawn again makes nothing more.
TEST_F(RenderTest, AShapeIsMadeWhenFirstDrawnAndOnlyOnce) {
  gl::Renderer fresh;
  ASSERT_TRUE(fresh.init());
  fresh.set_offscreen(true);
  Engine e({.screen_size = {64, 64}});
  add_camera(e);
  add_mesh(e, Mesh::Box, {-1, 0, 0}, Material::unlit({0, 1, 0, 1}), glm::vec3(0.8f));
  e.step(1.0f / 60.0f);
  fresh.render(e, e.screen_size());
  const int with_box = fresh.stats().gl_objects;
  fresh.render(e, e.screen_size());
  EXPECT_EQ(fresh.stats().gl_objects, with_box);
  add_mesh(e, Mesh::Sphere, {1, 0, 0}, Material::unlit({1, 0, 0, 1}), glm::vec3(0.8f));
  e.step(1.0f / 60.0f);
  fresh.render(e, e.screen_size());
  EXPECT_EQ(fresh.stats().gl_objects, with_box + 3);  // the sphere's vertex array and two buffers
  const gl::Pixels picture = fresh.read_pixels();
  EXPECT_TRUE(reddish(picture.at(46, 32)));  // the sphere, right of the box (the camera looks along +z)
  fresh.render(e, e.screen_size());
  EXPECT_EQ(fresh.stats().gl_objects, with_box + 3);
}

// Lit and unlit meshes share one program that u_lit switches: drawn
// together, each looks as it does alone, whichever is added first.
TEST_F(RenderTest, LitAndUnlitMeshesTogetherLookAsTheyDoAlone) {
  const glm::vec4 colour{0.8f, 0.3f, 0.2f, 1};
  const auto picture = [&](bool lit, bool unlit, bool unlit_first) {
    Engine e({.screen_size = {64, 64}});
    add_camera(e);
    const auto add_unlit = [&] { add_mesh(e, Mesh::Box, {1.5f, 0, 0}, Material::unlit(colour)); };
    if (unlit && unlit_first) add_unlit();
    if (lit) add_mesh(e, Mesh::Box, {-1.5f, 0, 0}, Material::lit(colour));
    if (unlit && !unlit_first) add_unlit();
    e.step(1.0f / 60.0f);
    return draw(e);
  };
  const auto lit_alone = picture(true, false, false);
  const auto unlit_alone = picture(false, true, false);
  const uint8_t* lit_pixel = lit_alone.at(14, 32);
  const uint8_t* unlit_pixel = unlit_alone.at(50, 32);
  ASSERT_TRUE(near_colour(unlit_pixel, colour)) << "unlit shows its nominal colour";
  ASSERT_FALSE(near_colour(lit_pixel, colour, 6)) << "lit is shaded";
  for (bool unlit_first : {false, true}) {
    const auto both = picture(true, true, unlit_first);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(both.at(14, 32)[i], lit_pixel[i]) << "lit, unlit first " << unlit_first;
      EXPECT_EQ(both.at(50, 32)[i], unlit_pixel[i]) << "unlit, unlit first " << unlit_first;
    }
  }
}

TEST_F(RenderTest, CamerasDrawInDepthOrderAndATransparentClearKeepsWhatIsBelow) {
  Engine e({.screen_size = {64, 64}});
  Camera& back = add_camera(e);
  back.depth = 0;
  add_mesh(e, Mesh::Box, {-1.5f, 0, 0}, Material::unlit({1, 0, 0, 1}));
  Camera& front = add_camera(e);
  front.depth = 1;
  front.clear_color = glm::vec4(0.0f);
  e.step(1.0f / 60.0f);
  auto picture = draw(e);
  EXPECT_TRUE(reddish(picture.at(14, 32)));       // the box, drawn by both
  EXPECT_TRUE(near_colour(picture.at(60, 4), kClear));  // the first camera's clear survives

  front.clear_color = {0, 1, 0, 1};  // now the later camera wipes the earlier picture
  picture = draw(e);
  EXPECT_TRUE(near_colour(picture.at(60, 4), {0, 1, 0, 1}));
  EXPECT_TRUE(reddish(picture.at(14, 32)));
}

// A throb is drawn only: the box is drawn larger at its height and smaller at
// its low, its transform never changes, and a throb put on after the scene
// was first drawn shows at once (the drawn lists follow what is added).
TEST_F(RenderTest, AThrobIsDrawnLargerAndSmallerWhileTheTransformKeepsItsSize) {
  Engine e({.screen_size = {160, 120}});
  add_camera(e);
  GameObject& box = add_mesh(e, Mesh::Box, {0, 0, 0}, Material::unlit({1, 0, 0, 1}), glm::vec3(1.2f));
  const auto red_pixels = [&] {
    const auto picture = draw(e);
    int n = 0;
    for (int y = 0; y < picture.height; ++y) {
      for (int x = 0; x < picture.width; ++x) n += reddish(picture.at(x, y));
    }
    return n;
  };
  e.step(1.0f / 60.0f);
  const int still = red_pixels();
  ASSERT_GT(still, 200);
  auto& throb = box.add<IdleMotion>();
  throb.kind = IdleMotion::Kind::Throb;
  throb.amount = 2.0f;  // 20 % larger and smaller
  throb.period = 1.0f;
  throb.phase = -static_cast<float>(e.time());
  e.step(0.25f);  // its height
  const int high = red_pixels();
  e.step(0.5f);  // its low
  const int low = red_pixels();
  EXPECT_GT(high, still * 1.3);
  EXPECT_LT(low, still * 0.75);
  EXPECT_EQ(box.transform().local_scale, glm::vec3(1.2f));
}
