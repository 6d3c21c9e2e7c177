// Shared set-up for level tests: the whole game (its scene table) in an engine
// with a memory store and a captured log, one scene loaded by name and
// started, frames stepped at a fixed 1/60 s, and the pointer moves a player
// makes, landing on the frames after they are made.
#pragma once

#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "app/game_setup.h"
#include "app/screen_point.h"
#include "platform/audio/audio.h"
#include "platform/audio/audio_device.h"
#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "support/log_capture.h"
#include "support/start_level.h"

namespace testing_support {

class LevelTest : public ::testing::Test {
 protected:
  static constexpr float kDt = 1.0f / 60.0f;

  LevelTest() { bankday::setup_game(game); }

  template <class T>
  T* load_level(std::string_view scene) {
    return start_level<T>(game, scene, kDt);
  }

  void frames(int n, float dt = kDt) {
    for (int i = 0; i < n; ++i) game.step(dt);
  }

  // Where the main camera shows a world point, in screen pixels.
  glm::vec2 screen(const glm::vec3& world) const {
    const glm::vec3 s = engine::Camera::main(game)->world_to_screen(world);
    return {s.x, s.y};
  }
  // Where a player sees an object (its rect's or collider's centre).
  glm::vec2 screen(const engine::GameObject& object) const {
    auto p = bankday::screen_point(object);
    if (!p) ADD_FAILURE() << object.name << " is not on the screen";
    return p.value_or(glm::vec2(-1.0f));
  }

  // Down on one frame, up on the next.
  void tap(glm::vec2 at) {
    game.pointer().push_down(at);
    frames(1);
    game.pointer().push_up(at);
    frames(1);
  }
  // Down at the first point, one move a frame through the rest, up at the last.
  void drag(const std::vector<glm::vec2>& points) {
    if (points.empty()) return;
    game.pointer().push_down(points.front());
    frames(1);
    for (size_t i = 1; i < points.size(); ++i) {
      game.pointer().push_move(points[i]);
      frames(1);
    }
    game.pointer().push_up(points.back());
    frames(1);
  }
  // `steps` evenly spaced moves from `from` to `to`, as a slow drag or a flick.
  static std::vector<glm::vec2> line(glm::vec2 from, glm::vec2 to, int steps) {
    std::vector<glm::vec2> points{from};
    for (int i = 1; i <= steps; ++i) points.push_back(glm::mix(from, to, static_cast<float>(i) / steps));
    return points;
  }

  // The text an object shows, by name ("" when it shows none).
  std::string text_of(const std::string& name) const {
    const engine::GameObject* o = game.find(name);
    return o ? bankday::shown_text(*o).value_or("") : "";
  }
  // The cues played since the last call: what the player heard of one move.
  std::vector<engine::Cue> heard_since() {
    auto* device = game.audio().headless();
    std::vector<engine::Cue> cues = device ? device->cues() : std::vector<engine::Cue>{};
    if (device) device->clear();
    return cues;
  }
  int count_lines(engine::LogLevel level, const std::string& text) const {
    int n = 0;
    for (const auto& l : log.lines(level)) n += l == text;
    return n;
  }

  LogCapture log;
  engine::Engine game;
};

}  // namespace testing_support
