/*
 * Sets up a particle system for one upward burst of notes, with a note picture drawn in code.
 */
#include "effects/money_burst.h"

#include "platform/render/sprite.h"

namespace {

// A plain note with a round portrait; the system tints it green.
engine::Image8 banknote() {
  engine::Image8 image(64, 64);
  engine::fill_rounded_rect(image, {2.0f, 16.0f}, {62.0f, 48.0f}, 3.0f, glm::vec4(1.0f));
  // Grey against the white note, so the portrait still shows once one tint covers both.
  engine::fill_circle(image, {32.0f, 32.0f}, 9.0f, glm::vec4(0.75f, 0.75f, 0.75f, 1.0f));
  return image;
}

}  // namespace

void money_burst(engine::ParticleSystem& s) {
  // 30 at once plus 25 a second for 1.2 s makes about 60 notes; the last fade by 3.7 s (1.2 +
  // 2.5).
  s.burst_count = 30;
  s.rate_over_time = 25.0f;
  s.duration = 1.2f;
  s.looping = false;
  s.start_lifetime = {1.5f, 2.5f};
  s.start_speed = {3.0f, 6.0f};
  s.start_size = {0.25f, 0.4f};
  s.start_rotation = {0.0f, 360.0f};
  s.spin = {-240.0f, 240.0f};
  s.colors = {engine::rgba255(70, 160, 80), engine::rgba255(100, 190, 100), engine::rgba255(50, 130, 70)};
  s.shape = engine::ParticleSystem::Shape::Point;
  s.direction = {0.0f, 1.0f, 0.0f};
  s.cone_angle = 30.0f;
  s.gravity = {0.0f, -9.8f, 0.0f};
  s.drag = 0.6f;
  s.end_size = 1.0f;
  s.fade_start = 0.85f;
  s.sprite = engine::particles::shared_sprite(s, "particles/banknote", banknote);
  s.additive = false;
}
