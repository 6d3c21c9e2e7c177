/*
 * Emits, moves and retires particles, and fills in the ready-made looks. A system joins the
 * engine's Particles service while it is enabled, and the service's step then calls its simulate.
 * play only arms a cycle; the next simulate ages and moves the live particles, drops the dead ones
 * and then emits, so a new particle is first seen where make_particle put it. Each random value
 * comes from the system's own generator, so the order of the draws is part of what a seed
 * produces.
 */
#include "platform/render/particles.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "platform/core/engine.h"
#include "platform/render/sprite.h"

namespace engine {
namespace {

// An even draw of height and an even turn about z spread directions evenly, because equal slices
// of a sphere's height have equal area. At z = 0.6 the ring has radius 0.8.
glm::vec3 random_unit_vector(Random& random) {
  const float z = random.range(-1.0f, 1.0f);
  const float phi = random.range(0.0f, glm::two_pi<float>());
  const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
  return {r * std::cos(phi), r * std::sin(phi), z};
}

// Uniform over the spherical cap of half-angle `degrees` around `axis`.
glm::vec3 random_in_cone(Random& random, glm::vec3 axis, float degrees) {
  // A zero axis cannot be normalized, so it falls back to straight up.
  axis = glm::length(axis) > 0.0f ? glm::normalize(axis) : glm::vec3(0.0f, 1.0f, 0.0f);
  const float cos_max = std::cos(glm::radians(std::clamp(degrees, 0.0f, 180.0f)));
  // The cosine is drawn evenly, not the angle, which would crowd directions around the axis. A
  // half-angle of 60 degrees draws from 0.5 to 1.
  const float cos_t = random.range(cos_max, 1.0f);
  const float sin_t = std::sqrt(std::max(0.0f, 1.0f - cos_t * cos_t));
  const float phi = random.range(0.0f, glm::two_pi<float>());
  // The helper must not be nearly parallel to the axis, or the cross product below would shrink
  // towards zero and leave no usable sideways direction.
  const glm::vec3 helper = std::abs(axis.y) < 0.99f ? glm::vec3(0.0f, 1.0f, 0.0f) : glm::vec3(1.0f, 0.0f, 0.0f);
  const glm::vec3 u = glm::normalize(glm::cross(helper, axis));
  const glm::vec3 v = glm::cross(axis, u);
  return axis * cos_t + (u * std::cos(phi) + v * std::sin(phi)) * sin_t;
}

Image8 soft_dot() { return circle_image(64, glm::vec4(1.0f), 1.0f); }

Image8 glint() {
  Image8 image = circle_image(64, glm::vec4(1.0f, 1.0f, 1.0f, 0.6f), 1.0f);
  draw_line(image, {32.0f, 4.0f}, {32.0f, 60.0f}, 3.0f, glm::vec4(1.0f));
  draw_line(image, {4.0f, 32.0f}, {60.0f, 32.0f}, 3.0f, glm::vec4(1.0f));
  return image;
}

}  // namespace

// A picture already stored under the path is kept and make is not called, so looks with different
// pictures need different paths.
std::string particles::shared_sprite(const ParticleSystem& system, const std::string& path, Image8 (*make)()) {
  Sprites& sprites = Sprites::of(system.engine());
  if (!sprites.contains(path)) sprites.add(path, make());
  return path;
}

// The seed takes one number from the engine's generator, so the order in which systems wake
// affects what each one emits.
void ParticleSystem::awake() {
  random_.reseed(engine().random().next_u32());
  engine().service<Particles>();
}

void ParticleSystem::on_enable() {
  engine().service<Particles>().add(*this);
  if (play_on_awake) play();
}

// The service holds plain pointers, so a system has to leave it here before it is destroyed. Live
// particles go too.
void ParticleSystem::on_disable() {
  engine().service<Particles>().remove(*this);
  stop(true);
}

// Nothing is emitted yet: the burst waits for the next simulate. Particles still alive from an
// earlier cycle stay.
void ParticleSystem::play() {
  if (!is_active_and_enabled()) return;
  emitting_ = true;
  burst_pending_ = true;
  cycle_time_ = 0.0f;
  emit_credit_ = 0.0f;
}

void ParticleSystem::stop(bool clear_particles) {
  emitting_ = false;
  burst_pending_ = false;
  if (clear_particles) clear();
}

void ParticleSystem::clear() { particles_.clear(); }

// Whatever exceeds max_particles is dropped, not postponed: with 990 alive and a limit of 1000,
// emit(28) adds 10. A negative count adds none.
void ParticleSystem::emit(int count) {
  const int room = std::max(0, max_particles - particle_count());
  for (int i = 0; i < std::min(count, room); ++i) particles_.push_back(make_particle());
}

Particle ParticleSystem::make_particle() {
  glm::vec3 local(0.0f);
  glm::vec3 heading;
  switch (shape) {
    case Shape::Point:
      heading = random_in_cone(random_, direction, cone_angle);
      break;
    case Shape::Box: {
      // One draw per statement, so that every compiler draws alike (z, y, x,
      // as the native build always has).
      const float z = random_.range(-0.5f, 0.5f);
      const float y = random_.range(-0.5f, 0.5f);
      const float x = random_.range(-0.5f, 0.5f);
      local = glm::vec3(x, y, z) * box_size;
      heading = random_in_cone(random_, direction, cone_angle);
      break;
    }
    case Shape::Sphere:
      heading = random_unit_vector(random_);
      // The cube root fills the volume evenly instead of crowding the centre: a draw of 0.125
      // lands at half the radius. Using the heading for the offset makes particles fly straight
      // outwards.
      local = heading * radius * std::cbrt(random_.value());
      break;
  }
  Particle p;
  p.position = transform().transform_point(local);
  // Only the rotation is applied to the heading, so scaling the transform leaves the speed alone.
  p.velocity = transform().rotation() * heading * start_speed.draw(random_);
  // The floor keeps the division by lifetime in simulate defined.
  p.lifetime = std::max(start_lifetime.draw(random_), 1e-3f);
  p.start_size = p.size = start_size.draw(random_);
  p.rotation = start_rotation.draw(random_);
  p.spin = spin.draw(random_);
  if (!colors.empty()) {
    p.start_color = colors[static_cast<size_t>(random_.range(0, static_cast<int>(colors.size())))];
  } else {
    // One draw blends all four channels, so the colour lies on the line between the two, alpha
    // included.
    p.start_color = glm::mix(color_min, color_max, random_.value());
  }
  p.color = p.start_color;
  return p;
}

void ParticleSystem::simulate(float dt) {
  // Stops at zero so that a long step with strong drag halts a particle instead of reversing it.
  // Drag 2 over 0.1 s keeps 0.8 of the velocity.
  const float keep = std::max(0.0f, 1.0f - drag * dt);
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity = (p.velocity + gravity * dt) * keep;
    p.position += p.velocity * dt;
    p.rotation += p.spin * dt;
    const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    p.size = p.start_size * glm::mix(1.0f, end_size, t);
    // With fade_start 0.7, a particle at 0.85 of its life has 0.15 / 0.3 = half its alpha. At 1
    // the division is skipped.
    const float fade = fade_start < 1.0f ? std::clamp((1.0f - t) / (1.0f - fade_start), 0.0f, 1.0f) : 1.0f;
    p.color = glm::vec4(glm::vec3(p.start_color), p.start_color.a * fade);
  }
  // The dead go before emission, which frees their places under max_particles.
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

  if (!emitting_) return;
  // A cycle's burst leaves on the frame it starts, at the emitter.
  if (burst_pending_) {
    burst_pending_ = false;
    emit(burst_count);
    return;
  }
  const float before = cycle_time_;
  cycle_time_ += dt;
  // Only the part of the step inside the cycle earns particles. With duration 1, a step from 0.9
  // to 1.1 counts 0.1 s; at 14 per second that adds 1.4, and the fraction stays as credit.
  emit_credit_ += rate_over_time * std::max(0.0f, std::min(cycle_time_, duration) - std::min(before, duration));
  const int owed = static_cast<int>(emit_credit_);
  emit_credit_ -= static_cast<float>(owed);
  emit(owed);
  if (cycle_time_ >= duration) {
    if (looping && duration > 0.0f) {
      // The overshoot carries into the next cycle, so 1.1 of a 1 s cycle continues at 0.1.
      cycle_time_ -= duration;
      emit(burst_count);
    } else {
      emitting_ = false;
    }
  }
}

void Particles::step(Engine&, float dt) {
  // A copy: a system's simulation never enables others, but stay safe if it did.
  const auto systems = systems_;
  for (ParticleSystem* system : systems) system->simulate(dt);
}

namespace particles {

// Drag 1.6 against gravity 6 settles the fall near 3.75 units per second.
void confetti(ParticleSystem& s) {
  s.burst_count = 160;
  s.rate_over_time = 0.0f;
  s.duration = 1.0f;
  s.looping = false;
  s.start_lifetime = {2.5f, 4.0f};
  s.start_speed = {5.0f, 9.0f};
  s.start_size = {0.06f, 0.12f};
  s.start_rotation = {0.0f, 360.0f};
  s.spin = {-540.0f, 540.0f};
  s.colors = {rgba255(255, 64, 64), rgba255(255, 200, 40), rgba255(60, 200, 90),
              rgba255(50, 140, 255), rgba255(200, 80, 255), rgba255(255, 130, 200)};
  s.shape = ParticleSystem::Shape::Box;
  s.box_size = {3.0f, 0.2f, 0.5f};
  s.direction = {0.0f, 1.0f, 0.0f};
  s.cone_angle = 35.0f;
  s.gravity = {0.0f, -6.0f, 0.0f};
  s.drag = 1.6f;
  s.end_size = 1.0f;
  s.fade_start = 0.8f;
  s.sprite.clear();
  s.additive = false;
}

void dust(ParticleSystem& s) {
  s.burst_count = 24;
  s.rate_over_time = 0.0f;
  s.duration = 0.5f;
  s.looping = false;
  s.start_lifetime = {0.6f, 1.2f};
  s.start_speed = {0.3f, 1.0f};
  s.start_size = {0.12f, 0.3f};
  s.start_rotation = {0.0f, 360.0f};
  s.spin = {-30.0f, 30.0f};
  // A list left by another look would win over the two colours below.
  s.colors.clear();
  s.color_min = rgba255(190, 180, 160, 150);
  s.color_max = rgba255(230, 225, 210, 110);
  s.shape = ParticleSystem::Shape::Sphere;
  s.radius = 0.15f;
  s.gravity = {0.0f, 0.2f, 0.0f};
  s.drag = 2.0f;
  s.end_size = 2.2f;
  s.fade_start = 0.2f;
  s.sprite = shared_sprite(s, "particles/soft", soft_dot);
  s.additive = false;
}

// At 14 per second and about 0.6 s of life, some eight glints are alive at once.
void sparkle(ParticleSystem& s) {
  s.burst_count = 0;
  s.rate_over_time = 14.0f;
  s.duration = 1.0f;
  s.looping = true;
  s.start_lifetime = {0.4f, 0.8f};
  s.start_speed = {0.1f, 0.4f};
  s.start_size = {0.08f, 0.16f};
  s.start_rotation = {0.0f, 90.0f};
  s.spin = {-90.0f, 90.0f};
  s.colors = {rgba255(255, 230, 120), rgba255(255, 250, 220), rgba255(255, 200, 60)};
  s.shape = ParticleSystem::Shape::Sphere;
  s.radius = 0.5f;
  s.gravity = glm::vec3(0.0f);
  s.drag = 0.0f;
  s.end_size = 0.0f;
  s.fade_start = 0.5f;
  s.sprite = shared_sprite(s, "particles/glint", glint);
  s.additive = true;
}

void burst(ParticleSystem& s) {
  // Must come first: the lines below override it, while colours, shape, sprite, glow and shrinking
  // to nothing are inherited, so edits to sparkle show here too.
  sparkle(s);
  s.burst_count = 28;
  s.rate_over_time = 0.0f;
  s.duration = 0.3f;
  s.looping = false;
  s.start_lifetime = {0.45f, 0.8f};
  s.start_speed = {2.0f, 3.6f};
  s.start_size = {0.14f, 0.26f};
  s.radius = 0.15f;
  s.gravity = {0.0f, -3.0f, 0.0f};
  s.drag = 2.5f;
  s.fade_start = 0.4f;
}

}  // namespace particles
}  // namespace engine
