#include "platform/render/particles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "effects/money_burst.h"
#include "platform/core/engine.h"

using namespace engine;

namespace {

constexpr float kDt = 1.0f / 60.0f;

void run(Engine& e, float seconds) {
  for (int i = 0, n = static_cast<int>(seconds / kDt + 0.5f); i < n; ++i) e.step(kDt);
}

// A system on its own object, set up by `configure` before it wakes.
template <class Configure>
ParticleSystem& make_system(Engine& e, Configure configure, bool active = true) {
  e.begin_batch();
  GameObject& o = e.create("FX");
  o.transform().local_position = {1.0f, 2.0f, 3.0f};
  configure(o.add<ParticleSystem>());
  o.set_active(active);
  e.end_batch();
  return *o.get<ParticleSystem>();
}

TEST(Particles, ConfettiBurstsWhenActivatedAndDiesAfterItsLifetime) {
  Engine e;
  ParticleSystem& fx = make_system(e, particles::confetti, /*active=*/false);
  run(e, 0.5f);
  EXPECT_EQ(fx.particle_count(), 0);  // waits for its object, like the levels' conffetiFX

  fx.game_object().set_active(true);
  e.step(kDt);
  ASSERT_EQ(fx.particle_count(), fx.burst_count);
  EXPECT_GT(fx.burst_count, 0);
  for (const Particle& p : fx.particles()) {
    EXPECT_NE(std::find(fx.colors.begin(), fx.colors.end(), p.start_color), fx.colors.end());
    EXPECT_GE(p.lifetime, fx.start_lifetime.min);
    EXPECT_LE(p.lifetime, fx.start_lifetime.max);
  }

  run(e, fx.start_lifetime.min - 0.1f);
  EXPECT_EQ(fx.particle_count(), fx.burst_count);  // nobody dies before the shortest lifetime
  EXPECT_TRUE(fx.is_playing());
  run(e, fx.start_lifetime.max - fx.start_lifetime.min + 0.2f);
  EXPECT_EQ(fx.particle_count(), 0);
  EXPECT_FALSE(fx.is_playing());
  run(e, 2.0f);
  EXPECT_EQ(fx.particle_count(), 0);  // one-shot: no second burst
}

TEST(Particles, SameSeedSameParticlesOtherSeedOthers) {
  auto positions = [](uint64_t seed) {
    EngineConfig config;
    config.seed = seed;
    Engine e(std::move(config));
    ParticleSystem& fx = make_system(e, money_burst);
    run(e, 0.5f);
    std::vector<glm::vec3> out;
    for (const Particle& p : fx.particles()) out.push_back(p.position);
    return out;
  };
  const auto a = positions(11);
  EXPECT_FALSE(a.empty());
  EXPECT_EQ(a, positions(11));
  EXPECT_NE(a, positions(12));
}

TEST(Particles, RateEmitsOverTheCycleAndLoopingRepeatsTheBurst) {
  Engine e;
  ParticleSystem& once = make_system(e, [](ParticleSystem& s) {
    s.rate_over_time = 30.0f;
    s.duration = 1.0f;
    s.looping = false;
    s.start_lifetime = {10.0f, 10.0f};
  });
  ParticleSystem& loop = make_system(e, [](ParticleSystem& s) {
    s.burst_count = 5;
    s.rate_over_time = 0.0f;
    s.duration = 0.5f;
    s.looping = true;
    s.start_lifetime = {10.0f, 10.0f};
  });
  run(e, 2.0f);
  EXPECT_NEAR(once.particle_count(), 30, 1);
  EXPECT_FALSE(once.is_emitting());
  EXPECT_EQ(loop.particle_count(), 5 * 4);  // bursts at 0, 0.5, 1.0 and 1.5 s
  EXPECT_TRUE(loop.is_emitting());

  loop.stop();
  run(e, 1.0f);
  EXPECT_EQ(loop.particle_count(), 5 * 4);  // stopped: no more, the live ones stay
  loop.stop(/*clear_particles=*/true);
  EXPECT_EQ(loop.particle_count(), 0);
  EXPECT_FALSE(loop.is_playing());
}

TEST(Particles, ParticlesFallMoveSpinFadeAndResize) {
  Engine e;
  ParticleSystem& fx = make_system(e, [](ParticleSystem& s) {
    s.burst_count = 1;
    s.rate_over_time = 0.0f;
    s.looping = false;
    s.start_speed = {0.0f, 0.0f};
    s.start_lifetime = {2.0f, 2.0f};
    s.start_size = {0.2f, 0.2f};
    s.spin = {90.0f, 90.0f};
    s.gravity = {0.0f, -10.0f, 0.0f};
    s.end_size = 3.0f;
    s.fade_start = 0.5f;
  });
  e.step(kDt);
  ASSERT_EQ(fx.particle_count(), 1);
  EXPECT_EQ(fx.particles()[0].position, glm::vec3(1.0f, 2.0f, 3.0f));  // born at the emitter
  run(e, 1.5f);
  const Particle& p = fx.particles()[0];
  EXPECT_NEAR(p.position.y, 2.0f - 0.5f * 10.0f * 1.5f * 1.5f, 0.15f);
  EXPECT_NEAR(p.position.x, 1.0f, 1e-4f);
  EXPECT_NEAR(p.rotation, 135.0f, 0.5f);
  EXPECT_NEAR(p.size, 0.2f * (1.0f + 2.0f * 0.75f), 0.01f);
  EXPECT_NEAR(p.color.a, 0.5f, 0.02f);  // half way through the fading half
}

TEST(Particles, ShapesAndConesBoundWhereParticlesStartAndGo) {
  Engine e;
  ParticleSystem& sphere = make_system(e, [](ParticleSystem& s) {
    s.burst_count = 200;
    s.shape = ParticleSystem::Shape::Sphere;
    s.radius = 0.5f;
    s.looping = false;
  });
  ParticleSystem& cone = make_system(e, [](ParticleSystem& s) {
    s.burst_count = 200;
    s.shape = ParticleSystem::Shape::Box;
    s.box_size = {2.0f, 0.0f, 1.0f};
    s.direction = {1.0f, 0.0f, 0.0f};
    s.cone_angle = 20.0f;
    s.looping = false;
  });
  e.step(kDt);
  ASSERT_EQ(sphere.particle_count(), 200);
  ASSERT_EQ(cone.particle_count(), 200);
  const glm::vec3 origin(1.0f, 2.0f, 3.0f);
  for (const Particle& p : sphere.particles()) {
    EXPECT_LE(glm::length(p.position - origin), 0.5f + 1e-4f);
    EXPECT_GT(glm::dot(glm::normalize(p.velocity), p.position - origin), -1e-4f);  // outwards
  }
  float widest = 0.0f;
  for (const Particle& p : cone.particles()) {
    const glm::vec3 d = p.position - origin;
    EXPECT_LE(std::abs(d.x), 1.0f + 1e-4f);
    EXPECT_NEAR(d.y, 0.0f, 1e-4f);
    EXPECT_LE(std::abs(d.z), 0.5f + 1e-4f);
    const float angle = glm::degrees(std::acos(std::clamp(glm::normalize(p.velocity).x, -1.0f, 1.0f)));
    EXPECT_LE(angle, 20.0f + 0.01f);
    widest = std::max(widest, angle);
  }
  EXPECT_GT(widest, 15.0f);  // the cone is used, not just its axis
}

TEST(Particles, HidingClearsAndShowingPlaysAgain) {
  Engine e;
  ParticleSystem& fx = make_system(e, particles::dust);
  e.step(kDt);
  EXPECT_EQ(fx.particle_count(), fx.burst_count);
  fx.game_object().set_active(false);
  EXPECT_EQ(fx.particle_count(), 0);
  EXPECT_FALSE(fx.is_playing());
  fx.play();  // playing a hidden system does nothing
  EXPECT_FALSE(fx.is_playing());

  fx.game_object().set_active(true);
  e.step(kDt);
  EXPECT_EQ(fx.particle_count(), fx.burst_count);

  ParticleSystem& manual = make_system(e, [](ParticleSystem& s) {
    particles::sparkle(s);
    s.play_on_awake = false;
  });
  run(e, 1.0f);
  EXPECT_FALSE(manual.is_playing());
  manual.play();
  run(e, 1.0f);
  EXPECT_GT(manual.particle_count(), 0);
  EXPECT_TRUE(manual.additive);
  EXPECT_FALSE(manual.sprite.empty());
}

}  // namespace
