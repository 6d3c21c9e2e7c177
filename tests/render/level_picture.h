// Render tests of a level's picture: the whole game in an engine at 960x540,
// one scene loaded and started, frames stepped at 1/60 s, and the picture
// drawn as it stands (BANKDAY_TEST_PICTURES=DIR keeps each for a person).
#pragma once

#include <cstdlib>
#include <string>
#include <string_view>

#include "app/game_setup.h"
#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "platform/sdl/png.h"
#include "render/gl_context.h"

namespace render_test {

class LevelPicture : public RenderTest {
 protected:
  void load(std::string_view scene) {
    engine::Log::set_echo_to_stderr(false);
    game.set_screen_size({960, 540});
    bankday::setup_game(game);
    game.load_scene_now(scene);
    game.step(kDt);
  }
  void TearDown() override { engine::Log::set_echo_to_stderr(true); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) game.step(kDt);
  }
  engine::gl::Pixels picture(const char* name) {
    engine::gl::Pixels p = draw(game);
    if (const char* dir = std::getenv("BANKDAY_TEST_PICTURES")) engine::write_png(std::string(dir) + "/" + name, p);
    return p;
  }
  glm::ivec2 screen_of(const glm::vec3& world) {
    const glm::vec3 s = engine::Camera::main()->world_to_screen(world);
    return {static_cast<int>(s.x), static_cast<int>(s.y)};
  }
  // The colour seen at a screen point, 0..1.
  static glm::vec3 seen(const engine::gl::Pixels& p, glm::ivec2 at) {
    const uint8_t* px = p.at(at.x, at.y);
    return glm::vec3(px[0], px[1], px[2]) / 255.0f;
  }

  static constexpr float kDt = 1.0f / 60.0f;
  engine::Engine game;
};

}  // namespace render_test
