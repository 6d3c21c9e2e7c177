// A renderer's first frame draws the scene's sprites, contact shadows,
// particles and 3D text with the screen UI's program (two programs fewer to
// build and run before the first picture); later frames have their own
// programs. The picture must not tell the two apart. The contact-shadow blob,
// made before the first frame, is worked out for an eighth and mirrored.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "app/game_setup.h"
#include "gl_context.h"
#include "platform/gl/gpu.h"
#include "platform/core/engine.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particles.h"
#include "platform/render/sprite.h"

namespace {

using render_test::RenderTest;

// Pixels of two pictures of one size that differ in any channel.
int differing(const engine::gl::Pixels& a, const engine::gl::Pixels& b) {
  int count = 0;
  for (size_t i = 0; i < a.rgba.size(); i += 4) {
    if (a.rgba[i] != b.rgba[i] || a.rgba[i + 1] != b.rgba[i + 1] || a.rgba[i + 2] != b.rgba[i + 2]) ++count;
  }
  return count;
}

// The boot scene (meshes, contact shadows, the sign's 3D text, the UI) with a
// half-transparent sprite and additive particles in front of the bank.
TEST_F(RenderTest, TheFirstFrameIsThePictureLaterFramesDraw) {
  for (const glm::ivec2 screen : {glm::ivec2(422, 195), glm::ivec2(195, 422)}) {
    engine::Engine game({.screen_size = screen});
    bankday::setup_levels(game);
    game.load_scene_now(0);
    engine::Sprites::of(game).add("test/first-frame", engine::solid_image(8, 8, {0.9f, 0.2f, 0.1f, 0.6f}));
    engine::GameObject& sprite = game.create("Sprite");
    sprite.transform().local_position = {1.2f, 1.6f, -2.0f};
    sprite.add<engine::SpriteRenderer>().sprite = "test/first-frame";
    engine::ParticleSystem& sparks = game.create("Sparks").add<engine::ParticleSystem>();
    sparks.transform().local_position = {-1.2f, 1.6f, -2.0f};
    sparks.additive = true;
    for (int i = 0; i < 10; ++i) game.step(1.0f / 60.0f);
    ASSERT_FALSE(sparks.particles().empty());

    engine::gl::Renderer fresh;
    ASSERT_TRUE(fresh.init());
    fresh.set_offscreen(true);
    fresh.render(game, screen);
    const engine::gl::Pixels first = fresh.read_pixels();
    fresh.render(game, screen);
    const engine::gl::Pixels second = fresh.read_pixels();
    ASSERT_EQ(first.rgba.size(), second.rgba.size());
    EXPECT_EQ(differing(first, second), 0) << screen.x << "x" << screen.y;
  }
}

// Every pixel of the blob as its own centre gives it, worked out alone.
TEST(ContactBlob, EveryPixelIsTheFalloffAtItsOwnCentre) {
  const int side = engine::gl::kBlobSide;
  const std::vector<unsigned char> pixels = engine::gl::contact_blob_pixels();
  ASSERT_EQ(pixels.size(), static_cast<size_t>(side) * 2 * side * 4);
  int wrong = 0, soft = 0;
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < 2 * side; ++x) {
      const bool square = x >= side;
      const float px = (static_cast<float>(x % side) + 0.5f) * (2.0f / side) - 1.0f;
      const float py = (static_cast<float>(y) + 0.5f) * (2.0f / side) - 1.0f;
      const float qx = px * px, qy = py * py;
      const float r = square ? std::sqrt(std::sqrt(qx * qx + qy * qy)) : std::sqrt(qx + qy);
      const float t = std::clamp((r - 0.6f) / 0.4f, 0.0f, 1.0f);
      const long alpha = std::lround((1.0f - t * t * (3.0f - 2.0f * t)) * 255.0f);
      const unsigned char* p = &pixels[(static_cast<size_t>(y) * 2 * side + static_cast<size_t>(x)) * 4];
      if (p[0] != 255 || p[1] != 255 || p[2] != 255 || p[3] != alpha) ++wrong;
      if (alpha > 0 && alpha < 255) ++soft;
    }
  }
  EXPECT_EQ(wrong, 0);
  EXPECT_GT(soft, side * side / 2);  // a falloff, not a hard edge
}

}  // namespace
