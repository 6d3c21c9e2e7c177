// Shared set-up for a render test of a level's picture: the whole game in an
// engine at a 960x540 screen, one scene loaded by name and started, frames
// stepped at 1/60 s, and the picture read back, with the colour seen at a
// world point. BANKDAY_TEST_PICTURES=DIR keeps each picture for a person to
// look at.
#pragma once

#include <cstdlib>
#include <string>
#include <string_view>

#include "app/game_setup.h"
#include "app/screen_point.h"
#include "platform/render/camera.h"
#include "platform/sdl/png.h"
#include "render/gl_context.h"
#include "support/log_capture.h"
#include "support/start_level.h"

namespace render_test {

class LevelPicture : public RenderTest {
 protected:
  static constexpr float kDt = 1.0f / 60.0f;

  // The scene's component T (its level manager) once the level has started.
  template <class T>
  T* load_level(std::string_view scene, glm::ivec2 screen_size = {960, 540}) {
    game.set_screen_size(screen_size);
    bankday::setup_game(game);
    return testing_support::start_level<T>(game, scene, kDt);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) game.step(kDt);
  }
  engine::gl::Pixels picture(const char* name) {
    engine::gl::Pixels p = draw(game);
    if (const char* dir = std::getenv("BANKDAY_TEST_PICTURES")) engine::write_png(std::string(dir) + "/" + name, p);
    return p;
  }
  glm::ivec2 screen_of(const glm::vec3& world) const {
    const glm::vec3 s = engine::Camera::main(game)->world_to_screen(world);
    return {static_cast<int>(s.x), static_cast<int>(s.y)};
  }
  // The colour drawn where a world point shows, 0..1 per channel.
  static glm::vec3 colour_at(const engine::gl::Pixels& p, glm::ivec2 at) {
    const uint8_t* px = p.at(at.x, at.y);
    return glm::vec3(px[0], px[1], px[2]) / 255.0f;
  }
  glm::vec3 colour_at(const engine::gl::Pixels& p, const glm::vec3& world) const { return colour_at(p, screen_of(world)); }

  testing_support::LogCapture log;
  engine::Engine game;
};

// A phone held sideways and held upright, as the README shows the levels.
struct PhoneShape {
  const char* suffix;  // added to picture names
  glm::ivec2 size;
};
inline const PhoneShape kPhoneShapes[] = {{"", {844, 390}}, {"-upright", {390, 844}}};
inline std::string phone_shape_name(const ::testing::TestParamInfo<PhoneShape>& shape) {
  return shape.param.size.x > shape.param.size.y ? "Sideways" : "Upright";
}

// The same on each phone shape (INSTANTIATE_TEST_SUITE_P with kPhoneShapes),
// with taps through the pointer and colours at screen points.
class PhoneLevelPicture : public LevelPicture, public ::testing::WithParamInterface<PhoneShape> {
 protected:
  template <class T>
  T* load_phone_level(std::string_view scene) {
    return load_level<T>(scene, GetParam().size);
  }
  // Kept as NAME.png, or NAME-upright.png on the upright phone.
  engine::gl::Pixels phone_picture(const std::string& name) {
    return picture((name + GetParam().suffix + ".png").c_str());
  }
  void tap(glm::vec2 at) {
    game.pointer().push_down(at);
    frames(1);
    game.pointer().push_up(at);
    frames(1);
  }
  glm::vec2 screen(const engine::GameObject& object) const { return bankday::screen_point(object).value_or(glm::vec2(-1)); }
  glm::vec2 screen(const glm::vec3& world) const { return glm::vec2(screen_of(world)); }
  static glm::vec3 colour(const engine::gl::Pixels& p, glm::vec2 at) { return colour_at(p, glm::ivec2(at)); }
};

}  // namespace render_test
