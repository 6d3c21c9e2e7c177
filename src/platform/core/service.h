// Engine-wide facilities that step once per frame (physics, tweens, animators)
// are Services: created on first use by Engine::service<T>() and stepped in
// their phase of the frame.
#pragma once

namespace engine {

class Engine;

enum class Phase {
  Physics,    // after input: bodies, trigger and pointer-on-collider events
  Tweens,     // after timed sequences
  Animation,  // after tweens: animators and their events
  Effects,    // last before destroys: particles and other visual-only state
  Never,      // not stepped: registries an engine keeps for its objects
};

class Service {
 public:
  virtual ~Service() = default;
  virtual Phase phase() const = 0;
  virtual void step(Engine& engine, float dt) = 0;
  // Called when a scene is unloaded, after its objects are gone.
  virtual void on_scene_unloaded() {}
};

}  // namespace engine
