/*
 * Plays one clip at a time per animator and switches between states by transitions. Animators
 * register with the service on waking, and its step advances them. An advance spends the frame's
 * time in slices: it runs events up to the next exit time or the end of the frame, switches state
 * when a transition is ready, and writes the pose once at the end. An event can switch or disable
 * the animator midway; run_events() notices, by serial_ or the enabled check, and the advance ends
 * there, leaving a new state's events and pose to the next one.
 */
#include "platform/anim/animator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/base/log.h"
#include "platform/core/engine.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/graphic.h"

namespace engine {

namespace {
// Bounds on the work one advance may do: state switches (a chain of empty
// clips must not spin) and passes over a looping clip's events.
constexpr int kMaxSwitches = 16;
constexpr double kMaxPasses = 64.0;

// Used for a state without a clip: length 0, no curves and no events, so callers need no null
// check.
const AnimationClip& empty_clip() {
  static const AnimationClip clip("", 0.0f);
  return clip;
}

bool waits_for_exit(const AnimatorTransition& t) {
  return t.has_exit_time || (t.trigger.empty() && t.conditions.empty());
}

bool holds(const AnimatorCondition& c, int value) {
  switch (c.test) {
    case AnimatorCondition::Test::If: return value != 0;
    case AnimatorCondition::Test::IfNot: return value == 0;
    case AnimatorCondition::Test::Equals: return value == c.value;
    case AnimatorCondition::Test::NotEqual: return value != c.value;
    case AnimatorCondition::Test::Greater: return value > c.value;
    case AnimatorCondition::Test::Less: return value < c.value;
  }
  return false;
}

// Walks one name per slash: "Arm/Hand" looks up Arm, then Hand from there. An empty path gives the
// root; a name not found gives null.
GameObject* find_path(GameObject& root, std::string_view path) {
  GameObject* at = &root;
  while (at && !path.empty()) {
    const size_t slash = path.find('/');
    Transform* child = at->transform().find_child(path.substr(0, slash));
    at = child ? &child->game_object() : nullptr;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return at;
}

void write_color(GameObject& target, const std::string& property, glm::vec4 color) {
  if (auto* mesh = target.get<MeshRenderer>()) {
    if (!mesh->material) return;
    // Animate this renderer's own copy, so others sharing the material keep theirs.
    if (mesh->material.use_count() > 1) mesh->material = std::make_shared<Material>(*mesh->material);
    mesh->material->set_color(property.empty() ? "_Color" : property, color);
  } else if (auto* graphic = target.get<Graphic>()) {
    graphic->color = color;
  } else if (auto* sprite = target.get<SpriteRenderer>()) {
    sprite->color = color;
  } else if (auto* text = target.get<TextMesh>()) {
    text->color = color;
  }
}
}  // namespace

// ---------------------------------------------------------------- set-up

Animator& Animator::add_state(std::string name, std::shared_ptr<const AnimationClip> clip, float state_speed) {
  // The first state added has index 0, the initial default. Lookups return the first match, so a
  // second state with the same name cannot be reached.
  states_.push_back({std::move(name), std::move(clip), state_speed});
  return *this;
}

Animator& Animator::add_transition(AnimatorTransition transition) {
  transitions_.push_back(std::move(transition));
  return *this;
}

void Animator::set_default_state(std::string_view name) {
  if (const int i = state_index(name); i >= 0) default_state_ = i;
}

bool Animator::has_state(std::string_view name) const { return state_index(name) >= 0; }

int Animator::state_index(std::string_view name) const {
  for (size_t i = 0; i < states_.size(); ++i) {
    if (states_[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

void Animator::awake() { engine().service<Animation>().add(*this); }

// ---------------------------------------------------------------- control

void Animator::play(std::string_view state) {
  const int i = state_index(state);
  if (i < 0) {
    Log::warning(format("Animator on {0} has no state \"{1}\"", game_object().path(), std::string(state)));
    return;
  }
  enter(i);
}

const std::string& Animator::current_state() const {
  static const std::string none;
  return current_ < 0 ? none : states_[current_].name;
}

float Animator::normalized_time() const {
  if (current_ < 0) return 0.0f;
  const float length = clip().length();
  return length > 0.0f ? static_cast<float>(time_ / length) : 1.0f;
}

void Animator::set_trigger(std::string_view name) {
  // A trigger is held once however often it is set, and stays until a transition takes it or it is
  // reset.
  if (!trigger_set(name)) triggers_.emplace_back(name);
}

void Animator::reset_trigger(std::string_view name) {
  std::erase_if(triggers_, [&](const std::string& t) { return t == name; });
}

bool Animator::trigger_set(std::string_view name) const {
  return std::find(triggers_.begin(), triggers_.end(), name) != triggers_.end();
}

void Animator::set_integer(std::string_view name, int value) { values_[std::string(name)] = value; }

int Animator::get_integer(std::string_view name) const {
  const auto it = values_.find(name);
  // A parameter that was not set reads as 0, so IfNot holds on it and If does not.
  return it == values_.end() ? 0 : it->second;
}

// ---------------------------------------------------------------- playback

const AnimationClip& Animator::clip() const {
  const auto& c = states_[current_].clip;
  return c ? *c : empty_clip();
}

double Animator::clip_time(double t) const {
  const double length = clip().length();
  if (length <= 0.0) return 0.0;
  // A looping clip wraps: a 2 s clip at 5 s gives 1, and exactly at 2 s it is back at its start.
  // Other clips hold their end.
  return clip().looping ? std::fmod(t, length) : std::min(t, length);
}

// Clearing bound_ makes the next pose look its targets up again and keeps written_pose() empty
// until then. The zero applied_time_ makes root motion anchor at the start of the new clip.
void Animator::enter(int state) {
  current_ = state;
  time_ = 0.0;
  applied_time_ = 0.0;
  fresh_ = true;
  bound_ = false;
  root_anchored_ = false;
  ++serial_;
}

// Checks everything but the time. An empty from matches any state, except the target itself unless
// that is allowed. An unknown target does not hold, which keeps take() from entering index -1.
bool Animator::requirements_hold(const AnimatorTransition& t) const {
  const std::string& here = states_[current_].name;
  if (t.from.empty() ? (t.to == here && !t.can_transition_to_self) : t.from != here) return false;
  if (state_index(t.to) < 0) return false;
  if (!t.trigger.empty() && !trigger_set(t.trigger)) return false;
  for (const auto& c : t.conditions) {
    if (!holds(c, get_integer(c.parameter))) return false;
  }
  return true;
}

const AnimatorTransition* Animator::ready_transition() const {
  for (const auto& t : transitions_) {
    if (!requirements_hold(t)) continue;
    if (waits_for_exit(t) && time_ < double(t.exit_time) * clip().length()) continue;
    return &t;
  }
  return nullptr;
}

double Animator::next_exit_time() const {
  double next = std::numeric_limits<double>::infinity();
  for (const auto& t : transitions_) {
    if (!waits_for_exit(t) || !requirements_hold(t)) continue;
    const double at = double(t.exit_time) * clip().length();
    // Strictly later, since those at or before time_ are for ready_transition() to take. It
    // computes the same product, so stopping exactly at this time makes the transition ready.
    if (at > time_) next = std::min(next, at);
  }
  return next;
}

void Animator::take(const AnimatorTransition& t) {
  if (!t.trigger.empty()) reset_trigger(t.trigger);
  enter(state_index(t.to));
}

bool Animator::run_events(double from, double to, bool include_from) {
  const AnimationClip& c = clip();
  const auto& events = c.events();
  if (events.empty()) return true;
  const unsigned serial = serial_;
  const double length = c.length();
  // The range leaves out its start and includes its end, so an event on the border of two advances
  // fires once. include_from is for the events at time 0.
  auto passes = [&](double at) { return include_from ? at >= from && at <= to : at > from && at <= to; };
  // Calls one event at its time; false once the call switched state or turned us off.
  auto fire = [&](const AnimationEvent& e, double at) {
    time_ = at;
    game_object().call(e.operation, e.arg);
    return serial_ == serial && is_active_and_enabled();
  };

  if (!c.looping || length <= 0.0) {
    for (const auto& e : events) {
      const double at = std::min(double(e.time), length);
      if (passes(at) && !fire(e, at)) return false;
    }
    return true;
  }
  // Looping: an event at e fires at k * length + e for every pass k.
  from = std::max(from, to - kMaxPasses * length);
  // Starts one pass early and lets passes() drop what lies before the range. In a 2 s clip with an
  // event at 0.5, going from 1.9 to 4.6 fires it at 2.5 and 4.5.
  const auto first_pass = static_cast<long long>(std::max(0.0, std::floor(from / length) - 1.0));
  const auto last_pass = static_cast<long long>(std::floor(to / length));
  for (long long pass = first_pass; pass <= last_pass; ++pass) {
    const auto k = static_cast<double>(pass);
    for (const auto& e : events) {
      const double at = k * length + std::min(double(e.time), length);
      if (passes(at) && !fire(e, at)) return false;
    }
  }
  return true;
}

void Animator::advance(float dt) {
  if (!is_active_and_enabled() || states_.empty()) return;
  if (current_ < 0) enter(default_state_);
  double budget = double(std::max(dt, 0.0f)) * std::max(speed, 0.0f);  // seconds at state speed 1

  for (int switches = 0; switches <= kMaxSwitches; ++switches) {
    if (fresh_) {
      // Cleared before the call, because a handler that starts a state sets it again for that
      // state's own time-0 events.
      fresh_ = false;
      if (!run_events(0.0, 0.0, true)) return;
    }
    // The last round takes no transition and plays the remaining time out, so the loop ends
    // however the transitions chain.
    if (switches < kMaxSwitches) {
      if (const AnimatorTransition* t = ready_transition()) {
        take(*t);
        continue;
      }
    }
    // Play on, stopping early where a waiting exit transition becomes ready.
    const double rate = std::max(states_[current_].speed, 0.0f);
    const double goal = time_ + budget * rate;
    const double exit = next_exit_time();
    const bool stops = exit <= goal && switches < kMaxSwitches;
    const double from = time_;
    const double until = stops ? exit : goal;
    if (!run_events(from, until, false)) return;
    time_ = until;
    if (!stops) break;
    // With 0.5 s of budget at state speed 2, going from 0.4 to an exit at 1.0 costs 0.3 s and
    // leaves 0.2 s for the next state. A rate of 0 does not get here, as the exit lies strictly
    // after time_.
    budget -= (until - from) / rate;
  }
  apply_pose();
}

// ---------------------------------------------------------------- pose

void Animator::bind_targets() {
  const auto& curves = clip().curves();
  targets_.clear();
  targets_.reserve(curves.size());
  // A path that is not found keeps a null entry, so targets_ matches the curves by index. The
  // lookup runs once per state entry; objects added later are not found until the next one.
  for (const Curve& c : curves) targets_.emplace_back(find_path(game_object(), c.path));
  bound_ = true;
}

Animator::WrittenPose Animator::written_pose() const {
  if (current_ < 0 || !bound_) return {};
  // Uses applied_time_, because an event may have moved time_ on without a pose being written.
  return {&clip(), static_cast<float>(clip_time(applied_time_)), &targets_};
}

void Animator::apply_pose() {
  if (!bound_) bind_targets();
  const AnimationClip& c = clip();
  const float t = static_cast<float>(clip_time(time_));
  const auto& curves = c.curves();
  for (size_t i = 0; i < curves.size(); ++i) {
    const Curve& curve = curves[i];
    const bool moves_root = curve.path.empty() && curve.channel != Channel::LocalScale &&
                            curve.channel != Channel::Active && curve.channel != Channel::Color;
    // These curves are left to apply_root(); a root scale, active flag or colour is still written
    // here.
    if (apply_root_motion && moves_root) continue;
    GameObject* target = targets_[i].get();
    if (!target) continue;
    Transform& tr = target->transform();
    switch (curve.channel) {
      case Channel::LocalPosition: tr.local_position = curve.sample_vec3(t); break;
      case Channel::LocalRotation:
      case Channel::LocalEuler: tr.local_rotation = curve.sample_rotation(t); break;
      case Channel::LocalScale: tr.local_scale = curve.sample_vec3(t); break;
      case Channel::Active: target->set_active(curve.sample(t).x >= 0.5f); break;
      case Channel::Color: write_color(*target, curve.property, curve.sample(t)); break;
    }
  }
  if (apply_root_motion) {
    apply_root(c);
  } else {
    // Switching root motion on later then anchors at where the object stands at that moment.
    root_anchored_ = false;
  }
  // Must come after apply_root(), which reads the previous pose's time here when it sets its
  // anchor.
  applied_time_ = time_;
}

void Animator::apply_root(const AnimationClip& c) {
  const Curve* position = c.root_position();
  const Curve* rotation = c.root_rotation();
  if (!position && !rotation) return;
  Transform& tr = transform();
  if (!root_anchored_) {
    root_anchored_ = true;
    root_time_ = applied_time_;
    root_position_ = tr.local_position;
    root_rotation_ = tr.local_rotation;
  }
  const float ref = static_cast<float>(clip_time(root_time_));
  const float now = static_cast<float>(clip_time(time_));
  // The clip's frame placed so that its pose at the anchor time is the object's pose then.
  const glm::quat frame = rotation ? root_rotation_ * glm::inverse(rotation->sample_rotation(ref)) : root_rotation_;
  if (position) {
    glm::vec3 offset = position->sample_vec3(now) - position->sample_vec3(ref);
    const double length = c.length();
    if (c.looping && length > 0.0) {
      // Wrapped time falls back at each loop, so whole loops are added. A 2 s clip moving evenly
      // from 0 to 3, anchored at 0, gives 1.5 from the samples at 5 s plus 2 loops of 3, so 7.5.
      const double loops = std::floor(time_ / length) - std::floor(root_time_ / length);
      const float end = static_cast<float>(length);
      offset += static_cast<float>(loops) * (position->sample_vec3(end) - position->sample_vec3(0.0f));
    }
    // Measured from the anchor, not added frame by frame, so rounding does not build up; a
    // position set elsewhere in the meantime is overwritten.
    tr.local_position = root_position_ + frame * offset;
  }
  if (rotation) tr.local_rotation = frame * rotation->sample_rotation(now);
}

// ---------------------------------------------------------------- service

void Animation::step(Engine&, float dt) {
  // Animators woken by an event during this step start on the next frame.
  const size_t count = animators_.size();
  // Indexes instead of iterating, since an event can wake an animator and grow the list.
  for (size_t i = 0; i < count; ++i) {
    if (Animator* a = animators_[i].get()) a->advance(dt);
  }
  // Dead entries go after the loop, so that indices hold while it runs.
  std::erase_if(animators_, [](const Ref<Animator>& a) { return !a.alive(); });
}

size_t Animation::count() const {
  return static_cast<size_t>(std::count_if(animators_.begin(), animators_.end(), [](const Ref<Animator>& a) { return a.alive(); }));
}

}  // namespace engine
