// For the signing levels' benchmarks: the timed loop of one frame each with a
// stroke in progress, the finger going back and forth along the open signing
// area's line, never lifted, so every frame paints and crosses check points.
#pragma once

#include <benchmark/benchmark.h>

#include <glm/glm.hpp>

#include "platform/core/engine.h"
#include "platform/render/camera.h"

namespace bench_support {

inline void frames_while_signing(benchmark::State& state, engine::Engine& game, const engine::GameObject* area) {
  constexpr float kDt = 1.0f / 60.0f;
  if (!area || !area->active_in_hierarchy()) {
    state.SkipWithError("the signing area did not open");
    return;
  }
  const engine::Transform& guide = *area->transform().find_child("GuideLine");
  const engine::Camera& camera = *engine::Camera::main(game);
  const glm::vec2 left(camera.world_to_screen(guide.transform_point({-0.45f, 0.0f, 0.0f})));
  const glm::vec2 right(camera.world_to_screen(guide.transform_point({0.45f, 0.0f, 0.0f})));
  game.pointer().push_down(left);
  game.step(kDt);
  float u = 0.0f, step = 0.02f;
  for (auto _ : state) {
    u += step;
    if (u > 1.0f || u < 0.0f) step = -step;
    game.pointer().push_move(glm::mix(left, right, u) + glm::vec2(0.0f, 6.0f * (u - 0.5f)));
    game.step(kDt);
  }
}

}  // namespace bench_support
