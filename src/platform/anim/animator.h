// Animator: a state machine of named states, each playing one clip, switched
// by play(), by triggers and parameters, or when a clip reaches its exit time;
// and the Animation service that advances every animator once per frame.
//
//   auto& anim = tube.add<engine::Animator>();
//   anim.add_state("Idle", idle_clip);
//   anim.add_state("ToCashier", to_cashier_clip);
//   anim.add_transition({.from = "Idle", .to = "ToCashier", .trigger = "ToCashier"});
//   anim.add_transition({.from = "ToCashier", .to = "Idle", .has_exit_time = true});
//
// Each frame an enabled animator on an active object (re)checks transitions,
// advances its state's clip by dt * speed * state speed, calls the events the
// playback passed over, in time order, and writes the clip's pose. A switch is
// instant (no blending); time left over when an exit time is reached carries
// into the next state. A disabled animator keeps its state, triggers and time
// and neither advances nor calls events. It starts in its first state (or the
// default state) on the first frame it advances.
//
// Events: an event at time t fires once each time playback passes t: once per
// loop in a looping clip, once in a non-looping clip (events past the end fire
// on reaching the end); an event at 0 fires when its state starts.
//
// Root motion: with apply_root_motion set, the root's position and rotation
// curves (path "") move the object relative to where it stood when the state
// started (or when root motion was switched on), turned by its rotation then;
// a looping clip's root travel adds up loop after loop. Without it they are
// plain local values.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <map>
#include <vector>

#include "platform/anim/animation_clip.h"
#include "platform/core/component.h"
#include "platform/core/service.h"

namespace engine {

// A test on an int or bool parameter (bools are stored as 0 and 1).
struct AnimatorCondition {
  enum class Test { If, IfNot, Equals, NotEqual, Greater, Less };
  std::string parameter;
  Test test = Test::If;
  int value = 0;
};

// The first transition (in the order added) whose requirements all hold fires.
// A transition with no trigger, no condition and no exit time waits for the
// end of the clip, as if it had has_exit_time.
struct AnimatorTransition {
  std::string from;     // a state name; "" for any state
  std::string to;
  std::string trigger;  // "" for none; consumed when the transition fires
  bool has_exit_time = false;
  float exit_time = 1.0f;  // normalized: 1 is the end of the clip's first pass
  std::vector<AnimatorCondition> conditions;
  bool can_transition_to_self = false;  // lets an any-state transition restart the current state
};

class Animator : public Component {
 public:
  float speed = 1.0f;  // playback multiplier; below 0 counts as 0
  bool apply_root_motion = false;

  Animator& add_state(std::string name, std::shared_ptr<const AnimationClip> clip, float state_speed = 1.0f);
  Animator& add_transition(AnimatorTransition transition);
  void set_default_state(std::string_view name);
  bool has_state(std::string_view name) const;

  // Starts a state from its beginning at once; its pose and time-0 events
  // come with the next advance. An unknown name writes a warning and changes
  // nothing.
  void play(std::string_view state);
  // "" before the first state has started.
  const std::string& current_state() const;
  bool is_in_state(std::string_view name) const { return current_state() == name; }
  // Seconds of clip time since the state started; normalized is that over the
  // clip's length and keeps growing past 1 (its whole part counts loops).
  double state_time() const { return time_; }
  float normalized_time() const;

  void set_trigger(std::string_view name);
  void reset_trigger(std::string_view name);
  bool trigger_set(std::string_view name) const;
  void set_bool(std::string_view name, bool value) { set_integer(name, value ? 1 : 0); }
  bool get_bool(std::string_view name) const { return get_integer(name) != 0; }
  void set_integer(std::string_view name, int value);
  int get_integer(std::string_view name) const;

  // What the Animation service does each frame; callable directly in tests.
  void advance(float dt);

  // The pose last written, for a renderer that draws it otherwise: the clip,
  // its time within the clip, and each curve's target (null where none). No
  // clip before the first pose or once the state changed since.
  struct WrittenPose {
    const AnimationClip* clip = nullptr;
    float time = 0.0f;
    const std::vector<Ref<GameObject>>* targets = nullptr;
  };
  WrittenPose written_pose() const;

  std::string type_name() const override { return "Animator"; }

 protected:
  void awake() override;

 private:
  struct State {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;
    float speed;
  };

  int state_index(std::string_view name) const;
  const AnimationClip& clip() const;  // of the current state
  double clip_time(double t) const;   // state time -> time within the clip
  void enter(int state);
  const AnimatorTransition* ready_transition() const;
  double next_exit_time() const;  // clip time at which a waiting exit transition becomes ready
  bool requirements_hold(const AnimatorTransition& t) const;
  void take(const AnimatorTransition& t);
  bool run_events(double from, double to, bool include_from);
  void bind_targets();
  void apply_pose();
  void apply_root(const AnimationClip& clip);

  std::vector<State> states_;
  std::vector<AnimatorTransition> transitions_;
  int default_state_ = 0;
  int current_ = -1;
  double time_ = 0.0;
  bool fresh_ = false;  // the state's time-0 events have not run yet
  unsigned serial_ = 0;  // counts state entries, so an event that switches state is noticed

  std::vector<std::string> triggers_;
  std::map<std::string, int, std::less<>> values_;

  std::vector<Ref<GameObject>> targets_;  // per curve of the current clip
  bool bound_ = false;                    // targets_ found for the current state
  // Root motion anchor: the object's pose and the clip time it corresponds to.
  bool root_anchored_ = false;
  double root_time_ = 0.0;
  double applied_time_ = 0.0;  // clip time of the pose last written
  glm::vec3 root_position_{0.0f};
  glm::quat root_rotation_{1.0f, 0.0f, 0.0f, 0.0f};
};

class Animation final : public Service {
 public:
  Phase phase() const override { return Phase::Animation; }
  void step(Engine& engine, float dt) override;
  void on_scene_unloaded() override { animators_.clear(); }

  void add(Animator& animator) { animators_.emplace_back(animator); }
  size_t count() const;  // live animators

 private:
  std::vector<Ref<Animator>> animators_;
};

}  // namespace engine
