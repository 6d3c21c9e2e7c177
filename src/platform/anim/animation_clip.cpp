/*
 * Builds keyframed clips and samples their curves at a given time. The channel builders hand their
 * keys, widened to four floats where needed, to add(), which sorts them and stores one curve, so
 * sampling deals with a single key type. Sampling finds the two keys around the time and blends
 * them as the channel asks. The binary searches here rely on the order by time that add() and
 * event() keep.
 */
#include "platform/anim/animation_clip.h"

#include <algorithm>

#include "platform/base/stable_order.h"
#include "platform/core/same_math.h"
#include "platform/core/transform.h"

namespace engine {

namespace {
glm::vec4 as_vec4(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
// Keys store (x, y, z, w) while this constructor takes w first, so the two helpers must agree on
// the swap.
glm::quat as_quat(const glm::vec4& v) { return glm::quat(v.w, v.x, v.y, v.z); }

template <class T, class F>
std::vector<Key<glm::vec4>> widen(const std::vector<Key<T>>& keys, F to_vec4) {
  std::vector<Key<glm::vec4>> out;
  out.reserve(keys.size());
  for (const auto& k : keys) out.push_back({k.time, to_vec4(k.value)});
  return out;
}

// The two keys around a time and the fraction between them; a time outside the
// keys clamps to the nearest one (both indices equal).
struct Span {
  size_t a, b;
  float t;
};
// Needs at least one key; sample() returns early for an empty curve. The search finds the first
// key later than time, so a time exactly on a key starts the span there. With keys at 0, 1 and 3,
// time 1.5 gives {1, 2, 0.25}, and time 3 or later gives {2, 2, 0}.
Span span_at(const std::vector<Key<glm::vec4>>& keys, float time) {
  const auto later = std::upper_bound(keys.begin(), keys.end(), time,
                                      [](float t, const Key<glm::vec4>& k) { return t < k.time; });
  const size_t b = static_cast<size_t>(later - keys.begin());
  if (b == 0) return {0, 0, 0.0f};
  if (b == keys.size()) return {b - 1, b - 1, 0.0f};
  const float gap = keys[b].time - keys[b - 1].time;
  return {b - 1, b, gap > 0.0f ? (time - keys[b - 1].time) / gap : 1.0f};
}
}  // namespace

glm::vec4 Curve::sample(float time) const {
  if (keys.empty()) return glm::vec4(0.0f);
  const Span s = span_at(keys, time);
  // Active flags hold the value of the latest key reached.
  if (channel == Channel::Active) return keys[s.a].value;
  if (channel == Channel::LocalRotation) {
    return as_vec4(same_slerp(as_quat(keys[s.a].value), as_quat(keys[s.b].value), s.t));
  }
  return glm::mix(keys[s.a].value, keys[s.b].value, s.t);
}

glm::quat Curve::sample_rotation(float time) const {
  // The angles are blended first and turned into a quaternion afterwards, so keys of 0 and 360
  // degrees make a full turn; as two quaternion keys they would be the same rotation.
  if (channel == Channel::LocalEuler) return euler_degrees(sample_vec3(time));
  return as_quat(sample(time));
}

AnimationClip& AnimationClip::add(std::string path, Channel channel, std::vector<Key<glm::vec4>> keys,
                                  std::string property) {
  // The stable sort keeps keys of equal time in the order given. Sampling at that time starts from
  // the last of them, so two keys at one time make a jump.
  sort_stably(keys, [](const auto& a, const auto& b) { return a.time < b.time; });
  if (!keys.empty()) last_time_ = std::max(last_time_, keys.back().time);
  curves_.push_back({std::move(path), channel, std::move(property), std::move(keys)});
  return *this;
}

AnimationClip& AnimationClip::position(std::string path, const std::vector<Key<glm::vec3>>& keys) {
  return add(std::move(path), Channel::LocalPosition, widen(keys, [](glm::vec3 v) { return glm::vec4(v, 0.0f); }));
}

AnimationClip& AnimationClip::rotation(std::string path, const std::vector<Key<glm::quat>>& keys) {
  return add(std::move(path), Channel::LocalRotation, widen(keys, as_vec4));
}

AnimationClip& AnimationClip::euler(std::string path, const std::vector<Key<glm::vec3>>& degrees) {
  return add(std::move(path), Channel::LocalEuler, widen(degrees, [](glm::vec3 v) { return glm::vec4(v, 0.0f); }));
}

AnimationClip& AnimationClip::scale(std::string path, const std::vector<Key<glm::vec3>>& keys) {
  return add(std::move(path), Channel::LocalScale, widen(keys, [](glm::vec3 v) { return glm::vec4(v, 0.0f); }));
}

AnimationClip& AnimationClip::active(std::string path, const std::vector<Key<bool>>& keys) {
  return add(std::move(path), Channel::Active, widen(keys, [](bool on) { return glm::vec4(on ? 1.0f : 0.0f); }));
}

AnimationClip& AnimationClip::color(std::string path, std::vector<Key<glm::vec4>> keys, std::string property) {
  return add(std::move(path), Channel::Color, std::move(keys), std::move(property));
}

AnimationClip& AnimationClip::event(float time, std::string operation, Value arg) {
  // After any events already at this time, so same-time events keep their order.
  const auto at = std::upper_bound(events_.begin(), events_.end(), time,
                                   [](float t, const AnimationEvent& e) { return t < e.time; });
  events_.insert(at, {time, std::move(operation), std::move(arg)});
  // With no fixed length, the clip lasts at least until this event.
  last_time_ = std::max(last_time_, time);
  return *this;
}

// The first matching curve wins if several move the root.
const Curve* AnimationClip::root_position() const {
  for (const Curve& c : curves_) {
    if (c.path.empty() && c.channel == Channel::LocalPosition) return &c;
  }
  return nullptr;
}

const Curve* AnimationClip::root_rotation() const {
  for (const Curve& c : curves_) {
    if (c.path.empty() && (c.channel == Channel::LocalRotation || c.channel == Channel::LocalEuler)) return &c;
  }
  return nullptr;
}

}  // namespace engine
