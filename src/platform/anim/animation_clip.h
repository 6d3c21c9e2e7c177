// Animation clips: keyframed curves on objects found by a path below the
// animated object, plus events that call a named operation at a clip time.
//
//   auto clip = std::make_shared<engine::AnimationClip>("ToCashier", 1.5f);
//   clip->position("Tube", {{0, {0, 0, 0}}, {1.5f, {0, 2, 0}}})
//        .active("Check", {{0, false}, {1.5f, true}})
//        .event(1.5f, "OnTubeReachedToCashier");
//
// Values between keys are linear (rotations: spherical), active flags step;
// before the first key a curve holds the first value, after the last key the
// last. Clips are plain data, shared between animators.
#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/value.h"

namespace engine {

template <class T>
struct Key {
  float time;
  T value;
};

enum class Channel {
  LocalPosition,
  LocalRotation,  // quaternion keys
  LocalEuler,     // degrees, interpolated per angle (so a key may turn past 180)
  LocalScale,
  Active,         // the object's own active flag
  Color,          // MeshRenderer material colour, or the colour of an Image, Text, SpriteRenderer, TextMesh
};

struct Curve {
  std::string path;      // "" is the animated object; "Arm/Hand" a descendant by names
  Channel channel = Channel::LocalPosition;
  std::string property;  // Color on a MeshRenderer: the material property ("_Color", "_EmissionColor")
  std::vector<Key<glm::vec4>> keys;  // sorted by time; quaternions as (x, y, z, w)

  glm::vec4 sample(float time) const;
  glm::vec3 sample_vec3(float time) const { return glm::vec3(sample(time)); }
  glm::quat sample_rotation(float time) const;  // LocalRotation and LocalEuler
};

struct AnimationEvent {
  float time;
  std::string operation;
  Value arg;
};

class AnimationClip {
 public:
  // A length of 0 or less is taken from the last key or event.
  AnimationClip(std::string clip_name, float clip_length, bool loop = false)
      : name(std::move(clip_name)), looping(loop), length_(clip_length) {}

  std::string name;
  bool looping;
  float length() const { return length_ > 0.0f ? length_ : last_time_; }

  AnimationClip& position(std::string path, const std::vector<Key<glm::vec3>>& keys);
  AnimationClip& rotation(std::string path, const std::vector<Key<glm::quat>>& keys);
  AnimationClip& euler(std::string path, const std::vector<Key<glm::vec3>>& degrees);
  AnimationClip& scale(std::string path, const std::vector<Key<glm::vec3>>& keys);
  AnimationClip& active(std::string path, const std::vector<Key<bool>>& keys);
  AnimationClip& color(std::string path, std::vector<Key<glm::vec4>> keys, std::string property = "_Color");
  // Calls operation(arg) on the animated object when playback passes time.
  AnimationClip& event(float time, std::string operation, Value arg = {});

  const std::vector<Curve>& curves() const { return curves_; }
  const std::vector<AnimationEvent>& events() const { return events_; }  // sorted by time
  // The root's position and rotation curves (path ""), or nullptr.
  const Curve* root_position() const;
  const Curve* root_rotation() const;

 private:
  AnimationClip& add(std::string path, Channel channel, std::vector<Key<glm::vec4>> keys, std::string property = {});

  float length_;
  float last_time_ = 0.0f;  // of the latest key or event
  std::vector<Curve> curves_;
  std::vector<AnimationEvent> events_;
};

}  // namespace engine
