/*
 * Each frame compares the wanted shape with the current target, restarts the ease when they
 * differ, and writes the blend to the camera.
 */
#include "components/upright_framing.h"

#include <algorithm>
#include <glm/glm.hpp>

#include "platform/core/engine.h"
#include "platform/render/camera.h"

float UprightFraming::wanted_aspect() const {
  for (const Stage& stage : stages) {
    if (stage.holds && stage.holds()) return stage.design_aspect;
  }
  return resting_aspect;
}

void UprightFraming::start() {
  // Both ends equal and the time already spent: the first frame is framed without an ease.
  from_ = to_ = wanted_aspect();
  elapsed_ = seconds;
  if (auto* camera = game_object().get<engine::Camera>()) camera->design_aspect = to_;
}

void UprightFraming::update() {
  auto* camera = game_object().get<engine::Camera>();
  if (!camera) return;
  if (const float wanted = wanted_aspect(); wanted != to_) {
    // Starts from the shape on screen now, so a change in mid-ease does not jump.
    from_ = camera->design_aspect;
    to_ = wanted;
    elapsed_ = 0.0f;
  }
  elapsed_ = std::min(elapsed_ + engine().delta_time(), seconds);
  // Zero seconds means finished at once and avoids dividing by zero.
  const float u = seconds > 0.0f ? elapsed_ / seconds : 1.0f;
  camera->design_aspect = glm::mix(from_, to_, glm::smoothstep(0.0f, 1.0f, u));  // no jolt at either end
}
