// Life at rest, drawn only: a person's breathing and glances, a bob or a
// throb on what to touch next, a short squash when something is pressed. The renderer adds
// the motion to the drawn pose of the object and everything under it; the
// Transform never sees it, so the game's state, rays, triggers and the scene
// hash are the same with or without it.
//
// Breathing, glances, bobs and throbs settle once no finger has touched the screen
// for kIdleSeconds (and again from the start of each scene): a still screen
// then draws nothing new, so a loop that rests when still
// (render/rest_when_still.h) rests; the next touch wakes them.
#pragma once

#include <glm/glm.hpp>

#include "platform/core/component.h"

namespace engine {

class Engine;
class GameObject;

class IdleMotion : public Component {
 public:
  enum class Kind {
    Breathe,  // swells and settles, every few seconds
    Glance,   // turns aside about y, holds, looks back, the other way
    Bob,      // rises and falls a little: touch me
    Throb,    // swells and shrinks about its origin, once every `period`: look here
    Squash,   // flattens for a moment after `squash()`, then springs back
  };
  Kind kind = Kind::Breathe;
  float amount = 1.0f;  // 1: the kind's usual size (a Throb: 1 is 10 % larger and smaller)
  float period = 1.0f;  // seconds of one Throb
  float phase = 0.0f;   // seconds ahead, so neighbours do not move as one
  glm::vec3 squash_axis{0.0f, 1.0f, 0.0f};  // the local axis a Squash flattens along: the way it is pressed

  // A Squash starts at the given time (the engine's clock).
  void squash(double now) { squashed_at_ = now; }
  double squashed_at() const { return squashed_at_; }

 private:
  double squashed_at_ = -1e9;
};

inline constexpr double kIdleSeconds = 8.0;
// How far a bob of amount 1 rises, in its object's own space.
inline constexpr float kBobRise = 0.04f;

// How lively the motions at rest are now: 1 until kIdleSeconds after the last
// touch, easing to exactly 0 over the next second.
float idle_weight(Engine& engine);

// The motion at time `now` (seconds), in the object's own space, about its
// origin: what the renderer puts between the object's pose and its parts.
// `weight` scales the motions at rest (not a squash, which follows a press).
glm::mat4 idle_offset(const IdleMotion& motion, double now, float weight = 1.0f);

// Starts the Squash of the nearest of the object and its parents that has
// one (none: nothing happens); true when one started.
bool squash(GameObject& object, double now);

}  // namespace engine
