// Particle effects simulated on the CPU: a ParticleSystem component emits
// (a burst when it starts and/or a rate over time) from a point, box or
// sphere around its transform, and the Particles service moves every live
// particle in the Effects phase of the frame. Particles live in world space;
// the renderer draws each as a camera-facing square (or the system's sprite)
// from its position, size, colour and rotation. Each system draws its own
// random numbers from a source seeded by engine.random() when it wakes.
#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/random.h"
#include "platform/core/service.h"

namespace engine {

struct Image8;

struct Particle {
  glm::vec3 position{0.0f};  // world
  glm::vec3 velocity{0.0f};  // world units per second
  float size = 0.1f;         // world units, edge of the square now
  glm::vec4 color{1.0f};     // now, fade applied
  float rotation = 0.0f;     // degrees about the view axis
  float spin = 0.0f;         // degrees per second
  float age = 0.0f;          // seconds
  float lifetime = 1.0f;     // seconds
  float start_size = 0.1f;
  glm::vec4 start_color{1.0f};
};

// A range drawn uniformly, both ends included.
struct Range {
  float min = 0.0f;
  float max = 0.0f;
  float draw(Random& random) const { return random.range(min, max); }
};

class ParticleSystem : public Component {
 public:
  enum class Shape { Point, Box, Sphere };

  // Emission.
  int burst_count = 0;         // emitted at once when a cycle starts
  float rate_over_time = 10.0f;  // particles per second while emitting
  float duration = 5.0f;       // seconds of one cycle
  bool looping = true;         // start a new cycle when one ends
  bool play_on_awake = true;   // plays whenever its object becomes active
  int max_particles = 1000;

  // Start values of each particle.
  Range start_lifetime{1.0f, 1.0f};
  Range start_speed{1.0f, 1.0f};
  Range start_size{0.1f, 0.1f};
  Range start_rotation{0.0f, 0.0f};  // degrees
  Range spin{0.0f, 0.0f};            // degrees per second
  glm::vec4 color_min{1.0f};         // colour drawn between these two...
  glm::vec4 color_max{1.0f};
  std::vector<glm::vec4> colors;     // ...unless this list has entries (confetti): one picked at random

  // Where and which way. Direction and shape are in the transform's space.
  Shape shape = Shape::Point;
  glm::vec3 box_size{1.0f};   // Box: edge lengths
  float radius = 0.5f;        // Sphere: particles start inside and fly outwards
  glm::vec3 direction{0.0f, 1.0f, 0.0f};
  float cone_angle = 25.0f;   // degrees off direction, uniformly over the cap (Point, Box)

  // Over its life.
  glm::vec3 gravity{0.0f};    // world acceleration
  float drag = 0.0f;          // fraction of velocity lost per second
  float end_size = 1.0f;      // size at death as a factor of the start size
  float fade_start = 0.7f;    // fraction of life after which alpha falls linearly to 0 (1: no fade)

  // Look, for the renderer.
  std::string sprite;         // registry path; empty: a plain square
  bool additive = false;      // glows (sparkle) instead of covering

  void play();               // starts a new cycle (restarts if playing); needs an active object
  void stop(bool clear_particles = false);  // stops emitting; live particles finish unless cleared
  void clear();              // removes live particles
  void emit(int count);      // emits now, playing or not
  bool is_playing() const { return emitting_ || !particles_.empty(); }
  bool is_emitting() const { return emitting_; }
  const std::vector<Particle>& particles() const { return particles_; }
  int particle_count() const { return static_cast<int>(particles_.size()); }

  // One simulation step: ages and moves live particles, then emits.
  void simulate(float dt);

 protected:
  void awake() override;
  void on_enable() override;
  void on_disable() override;

 private:
  Particle make_particle();

  std::vector<Particle> particles_;
  Random random_;
  bool emitting_ = false;
  bool burst_pending_ = false;
  float cycle_time_ = 0.0f;
  float emit_credit_ = 0.0f;  // fractional particles owed by the rate
};

// Steps every active system once per frame (Effects phase).
class Particles : public Service {
 public:
  Phase phase() const override { return Phase::Effects; }
  void step(Engine& engine, float dt) override;
  // Enabled systems join while they are enabled, in the order they were enabled.
  void add(ParticleSystem& system) { systems_.push_back(&system); }
  void remove(ParticleSystem& system) { std::erase(systems_, &system); }

 private:
  std::vector<ParticleSystem*> systems_;
};

// Ready-made looks; each sets the fields of a system (call before it plays).
// A game's own looks live with the game (effects/money_burst.h).
namespace particles {
void confetti(ParticleSystem& system);  // one-shot burst of coloured flakes that flutter down
void dust(ParticleSystem& system);      // small one-shot puff that spreads and fades
void sparkle(ParticleSystem& system);   // looping golden glints around the object
void burst(ParticleSystem& system);     // one-shot ring of golden glints thrown out: a right move

// The sprite a look's particles share, registered under `path` in the
// system's engine the first time a system there asks for it; returns the path.
std::string shared_sprite(const ParticleSystem& system, const std::string& path, Image8 (*make)());
}  // namespace particles

}  // namespace engine
