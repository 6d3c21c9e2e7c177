// Shared set-up for a level's picture test: the game at a phone's screen
// size, one scene loaded and started, frames stepped at 1/60 s, pointer taps
// and drags, and the drawn picture with its colours read back. Pictures are
// kept for a person to look at when BANKDAY_TEST_PICTURES names a folder.
#pragma once

#include <cstdlib>
#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "app/game_setup.h"
#include "app/screen_point.h"
#include "platform/render/camera.h"
#include "platform/sdl/png.h"
#include "render/gl_context.h"
#include "support/log_capture.h"

namespace render_test {

// A phone held sideways and held upright, as the README shows the levels.
struct PhoneShape {
  const char* suffix;  // added to picture names
  glm::ivec2 size;
};
inline const PhoneShape kPhoneShapes[] = {{"", {844, 390}}, {"-upright", {390, 844}}};
inline std::string phone_shape_name(const ::testing::TestParamInfo<PhoneShape>& shape) {
  return shape.param.size.x > shape.param.size.y ? "Sideways" : "Upright";
}

class LevelPicture : public RenderTest, public ::testing::WithParamInterface<PhoneShape> {
 protected:
  static constexpr float kDt = 1.0f / 60.0f;

  void load(std::string_view scene) {
    game.set_screen_size(GetParam().size);
    bankday::setup_game(game);
    ASSERT_TRUE(game.load_scene_now(scene));
    game.step(kDt);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) game.step(kDt);
  }
  void tap(glm::vec2 at) {
    game.pointer().push_down(at);
    frames(1);
    game.pointer().push_up(at);
    frames(1);
  }
  glm::vec2 screen(const engine::GameObject& object) const { return bankday::screen_point(object).value_or(glm::vec2(-1)); }
  glm::vec2 screen(const glm::vec3& world) const {
    const glm::vec3 s = engine::Camera::main()->world_to_screen(world);
    return {s.x, s.y};
  }
  engine::gl::Pixels picture(const std::string& name) {
    engine::gl::Pixels p = draw(game);
    if (const char* dir = std::getenv("BANKDAY_TEST_PICTURES")) {
      engine::write_png(std::string(dir) + "/" + name + GetParam().suffix + ".png", p);
    }
    return p;
  }
  // The colour drawn at a screen point, 0..1.
  static glm::vec3 colour(const engine::gl::Pixels& p, glm::vec2 at) {
    const uint8_t* px = p.at(static_cast<int>(at.x), static_cast<int>(at.y));
    return glm::vec3(px[0], px[1], px[2]) / 255.0f;
  }

  testing_support::LogCapture quiet;
  engine::Engine game;
};

}  // namespace render_test
