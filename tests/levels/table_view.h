// Whether a screen point looks onto a drawn piece of a scene's table (the
// pieces under `group`: its top or a run of it) at the top's height: for the
// levels whose table or counter fills an upright screen and stands as built
// sideways.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <glm/glm.hpp>
#include <vector>

#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"

namespace testing_support {

inline bool looks_onto_table(engine::Engine& game, glm::vec2 at, float top, const char* group = "Table") {
  const engine::Ray ray = engine::Camera::main(game)->screen_point_to_ray(at);
  if (ray.direction.y >= 0.0f) return false;  // the sky
  const glm::vec3 p = ray.origin + ray.direction * ((top - ray.origin.y) / ray.direction.y);
  for (engine::Transform* piece : game.find(group)->transform().children()) {
    const auto* mesh = piece->game_object().get<engine::MeshRenderer>();
    const glm::vec3 c = piece->position(), half = piece->local_scale * 0.5f;
    if (mesh && mesh->enabled() && c.y + half.y > top - 0.01f && std::abs(p.x - c.x) <= half.x && std::abs(p.z - c.z) <= half.z) {
      return true;
    }
  }
  return false;
}

// The corners of a screen of this size and the middles of its top and
// bottom edges, a pixel in.
inline std::vector<glm::vec2> screen_rim(glm::vec2 s) {
  return {{1, 1}, {s.x - 1, 1}, {1, s.y - 1}, {s.x - 1, s.y - 1}, {s.x * 0.5f, 1}, {s.x * 0.5f, s.y - 1}};
}

// Upright (390x844) every point of the screen's rim looks onto the table,
// runs and all; sideways (844x390) none of `room` does: there the table
// stands as built, the room round it.
// Upright (390x844) the bottom of the screen looks onto the pieces under
// `group` (a counter run on towards the player); sideways (844x390) none of
// those runs is drawn.
inline void expect_counter_runs_to_the_bottom_upright(engine::Engine& game, const char* group, float top) {
  game.set_screen_size({390, 844});
  for (int i = 0; i < 40; ++i) game.step(1.0f / 60.0f);  // the framing eased in
  for (const float x : {1.0f, 195.0f, 389.0f}) EXPECT_TRUE(looks_onto_table(game, {x, 843.0f}, top, group)) << x;
  game.set_screen_size({844, 390});
  game.step(1.0f / 60.0f);
  for (const engine::GameObject* o : game.objects()) {
    const auto* mesh = o->get<engine::MeshRenderer>();
    if (o->name == "TopRun") {
      EXPECT_FALSE(mesh && mesh->enabled()) << "a run drawn sideways";
    }
  }
}

inline void expect_table_fills_upright(engine::Engine& game, const std::vector<glm::vec2>& room, float top = 1.0f) {
  const auto settle = [&] {
    for (int i = 0; i < 40; ++i) game.step(1.0f / 60.0f);  // the framing eased in
  };
  game.set_screen_size({390, 844});
  settle();
  for (const glm::vec2 at : screen_rim({390, 844})) EXPECT_TRUE(looks_onto_table(game, at, top)) << at.x << ", " << at.y;
  game.set_screen_size({844, 390});
  settle();
  for (const glm::vec2 at : room) EXPECT_FALSE(looks_onto_table(game, at, top)) << "sideways, the room: " << at.x << ", " << at.y;
}

}  // namespace testing_support
