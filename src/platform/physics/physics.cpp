/*
 * Simulates rigid bodies and serves ray casts, trigger events and pointer events from one set of
 * registered colliders. step copies bodies into states_ and colliders into entries_, runs
 * sub-steps on those copies, writes the results back to the transforms, and then does the trigger
 * and pointer passes. states_ runs parallel to bodies_, and an entry's body is an index into both,
 * or -1 for a static collider. entries_current_ lets queries reuse the entries' shapes during the
 * two passes until a callback may have changed something. Registration ids identify the overlap
 * pairs from step to step.
 */
#include "platform/physics/physics.h"

#include <algorithm>
#include <cmath>

#include "platform/base/stable_order.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"

namespace engine {
namespace {

constexpr int kMaxSubsteps = 8;  // a very long frame runs slow rather than coarse
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
constexpr float kContactOffset = 0.005f;  // contacts are found this far before touching
constexpr float kSlop = 0.002f;           // overlap left alone, so resting contacts stay steady
constexpr float kPositionFix = 0.4f;      // share of the remaining overlap removed per pass
constexpr float kSleepSpeed = 0.05f;      // slower than this (and turning slower than this in rad/s)...
constexpr float kSleepDelay = 0.5f;       // ...for this many seconds, a body sleeps
constexpr float kWakeSpeed = 0.1f;        // a body hitting a sleeping one this fast wakes it
constexpr float kContactSpinDrag = 5.0f;  // per second, on the spin of a body pressed against another
constexpr float kPointerSpacing = 8.0f;   // pixels between samples along a slide
constexpr int kMaxPointerSamples = 64;

// The clamp makes a strong drag stop the motion, not reverse it: drag 5 over 0.02 s leaves 0.9 of
// the speed, drag 100 leaves none.
float damping(float drag, float h) { return std::clamp(1.0f - drag * h, 0.0f, 1.0f); }

// Every component the object had when the call began, enabled or not: these
// are messages to the object, so an object that was just deactivated still
// hears that its overlaps ended.
template <class F>
void for_each_component(GameObject& object, F&& f) {
  // Components added by a callback are not visited, and the size is read again in the loop because
  // a callback may also remove some.
  const size_t count = object.components().size();
  for (size_t i = 0; i < count && i < object.components().size(); ++i) {
    Component& c = *object.components()[i];
    if (c.wired()) f(c);  // a component its scene left unwired hears nothing
  }
}

bool same_pair(uint64_t a1, uint64_t b1, uint64_t a2, uint64_t b2) { return a1 == a2 && b1 == b2; }

}  // namespace

// ---------------------------------------------------------------- registration

void Physics::add(Collider& collider) {
  // A nonzero id marks a registered collider, so a second add changes nothing.
  if (collider.physics_id_) return;
  collider.physics_id_ = next_id_++;
  // The stored impulses are keyed by entry index, and indices shift when colliders come or go; the
  // new version makes find_contacts ignore them.
  ++registry_version_;
  // Starts from the present bounds, so that the next step does not take the new collider for one
  // that code has moved.
  collider.last_bounds_ = collider.bounds();
  colliders_.push_back(&collider);
}

void Physics::remove(Collider& collider) {
  const uint64_t id = collider.physics_id_;
  if (!id) return;
  // Cleared before any callback runs, so a nested remove of the same collider returns at once; the
  // saved id still finds its overlaps.
  collider.physics_id_ = 0;
  ++registry_version_;
  std::erase(colliders_, &collider);
  if (hovered_.get() == &collider) hovered_.reset();
  wake_near(collider.last_bounds_);  // whatever rested on it must fall
  // Its overlaps end now, while both objects still exist. When both are going
  // away (a scene unload, say) nobody is left to hear of it.
  std::vector<Overlap> ended;
  // The pairs leave overlaps_ before any exit is raised, because a callback may remove further
  // colliders and change that list.
  std::erase_if(overlaps_, [&](const Overlap& o) {
    if (o.first != id && o.second != id) return false;
    ended.push_back(o);
    return true;
  });
  for (const Overlap& o : ended) {
    Collider* a = o.a.get();
    Collider* b = o.b.get();
    // Without a raised enter there is no exit to match it.
    if (!o.entered || !a || !b) continue;
    if (a->game_object().pending_destroy() && b->game_object().pending_destroy()) continue;
    raise(*a, *b, false);
  }
}

void Physics::add(Rigidbody& body) {
  if (body.physics_id_) return;
  body.physics_id_ = next_id_++;
  body.sleeping_ = false;
  body.still_time_ = 0.0f;
  body.was_kinematic_ = body.is_kinematic;
  const WorldPose pose = world_pose(body.transform());
  // load_bodies compares against this pose to notice moves by code, so it must begin as the actual
  // one.
  body.written_position_ = pose.position;
  body.written_rotation_ = pose.rotation;
  bodies_.push_back(&body);
  ++body_epoch_;
}

void Physics::remove(Rigidbody& body) {
  if (!body.physics_id_) return;
  body.physics_id_ = 0;
  body.slot_ = -1;
  std::erase(bodies_, &body);
  // The new epoch also makes body_of drop pointers to this body that colliders have remembered.
  ++body_epoch_;  // its colliders stay where they are, now static
}

Rigidbody* Physics::body_of(Collider& collider) {
  const Transform* parent = collider.transform().parent();
  if (collider.body_epoch_ != body_epoch_ || collider.body_parent_ != parent) {
    // A null result is remembered too, so static colliders do not climb their parents on every
    // step.
    collider.body_ = collider.attached_rigidbody();
    collider.body_epoch_ = body_epoch_;
    collider.body_parent_ = parent;
  }
  return collider.body_;
}

// Forgets overlaps and per-step data without raising exits. colliders_ and bodies_ are left alone;
// their members leave through remove.
void Physics::on_scene_unloaded() {
  overlaps_.clear();
  hovered_.reset();
  entries_.clear();
  states_.clear();
  contacts_.clear();
}

// ---------------------------------------------------------------- queries

void Physics::collect(LayerMask mask, std::vector<QueryShape>& out) const {
  out.clear();
  // Within the trigger and pointer passes the shapes are already computed. At other times
  // transforms may have changed, so each shape is built afresh.
  if (entries_current_) {
    for (const Entry& e : entries_) {
      if (mask.contains(e.collider->game_object().layer)) out.push_back({e.collider, e.shape});
    }
    return;
  }
  for (Collider* c : colliders_) {
    if (mask.contains(c->game_object().layer)) out.push_back({c, c->world_shape()});
  }
}

std::vector<RaycastHit> Physics::hits(const std::vector<QueryShape>& shapes, const Ray& ray, float max_distance,
                                      bool nearest_only) {
  std::vector<RaycastHit> out;
  const float length = glm::length(ray.direction);
  // Written as a negation so that a NaN length is turned away along with zero.
  if (!(length > 0.0f)) return out;
  // With a unit direction, distances come out in world units however long the caller's vector is.
  const glm::vec3 dir = ray.direction / length;
  float limit = max_distance;
  for (const QueryShape& q : shapes) {
    auto hit = ray_shape(q.shape, ray.origin, dir, limit);
    if (!hit) continue;
    RaycastHit h{ray.origin + dir * hit->distance, hit->normal, hit->distance, q.collider, &q.collider->transform(),
                 &q.collider->game_object()};
    if (nearest_only) {
      if (!out.empty() && hit->distance >= out.front().distance) continue;  // ties: the earlier collider
      out.assign(1, h);
      // Later shapes now have to be hit no farther than this. ray_shape still accepts an equal
      // distance, which is why the tie test above is needed.
      limit = hit->distance;
    } else {
      out.push_back(h);
    }
  }
  // Stable, so hits at equal distance keep the order of the shapes passed in.
  sort_stably(out, [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
  return out;
}

std::optional<RaycastHit> Physics::cast(const Ray& ray, float max_distance, LayerMask mask) {
  collect(mask, query_shapes_);
  auto found = hits(query_shapes_, ray, max_distance, true);
  if (found.empty()) return std::nullopt;
  return found.front();
}

std::vector<RaycastHit> Physics::cast_all(const Ray& ray, float max_distance, LayerMask mask) {
  collect(mask, query_shapes_);
  return hits(query_shapes_, ray, max_distance, false);
}

std::optional<RaycastHit> Physics::raycast(Engine& engine, const Ray& ray, float max_distance, LayerMask mask) {
  return engine.service<Physics>().cast(ray, max_distance, mask);
}

std::vector<RaycastHit> Physics::raycast_all(Engine& engine, const Ray& ray, float max_distance, LayerMask mask) {
  return engine.service<Physics>().cast_all(ray, max_distance, mask);
}

// ---------------------------------------------------------------- the frame

void Physics::step(Engine& engine, float dt) {
  // Must come before refresh_entries, which reads the slots and positions set here.
  load_bodies();
  refresh_entries();
  if (dt > 0.0f && !bodies_.empty()) {
    wake_around_moved_colliders();
    // The small subtraction absorbs rounding: a ratio of 2.0001 gives 2 sub-steps, not 3, while
    // 2.5 gives 3 equal ones that together span dt.
    const int count = std::clamp(static_cast<int>(std::ceil(dt / kFixedStep - 1e-3f)), 1, kMaxSubsteps);
    const float h = dt / static_cast<float>(count);
    for (int i = 0; i < count; ++i) substep(h);
    store_bodies(dt);
  } else {
    // wake_near relies on last_bounds_, so it is kept up to date even when nothing is simulated.
    for (Entry& e : entries_) e.collider->last_bounds_ = e.bounds;
  }
  // Set only after store_bodies has written the transforms, and cleared below because code outside
  // the step may move things.
  entries_current_ = true;
  trigger_pass();
  pointer_pass(engine);
  entries_current_ = false;
}

void Physics::load_bodies() {
  states_.resize(bodies_.size());
  for (size_t i = 0; i < bodies_.size(); ++i) {
    Rigidbody& b = *bodies_[i];
    b.slot_ = static_cast<int>(i);
    const WorldPose pose = world_pose(b.transform());
    // Moved by code, switched between kinematic and dynamic, or given a
    // velocity: it must move again.
    const bool moved = pose.position != b.written_position_ || pose.rotation != b.written_rotation_;
    const bool pushed = b.velocity != glm::vec3(0.0f) || b.angular_velocity != glm::vec3(0.0f);
    // store_bodies zeroes the velocities of a body it puts to sleep, so a nonzero one on a sleeper
    // was set by code.
    if (moved || b.is_kinematic != b.was_kinematic_ || (b.sleeping_ && pushed)) b.wake_up();
    b.was_kinematic_ = b.is_kinematic;
    // Kinematic and sleeping bodies enter with no velocity and inverse mass 0, which the solver
    // reads as immovable. For the others the floor on mass prevents a division by zero.
    const bool dynamic = !b.is_kinematic && !b.sleeping_;
    states_[i] = {pose.position,
                  pose.rotation,
                  dynamic ? b.velocity : glm::vec3(0.0f),
                  dynamic ? b.angular_velocity : glm::vec3(0.0f),
                  pose.position,
                  glm::quat(1.0f, 0.0f, 0.0f, 0.0f),
                  dynamic ? 1.0f / std::max(b.mass, 1e-6f) : 0.0f,
                  false,
                  moved};
  }
}

void Physics::refresh_entries() {
  entries_.clear();
  entries_.reserve(colliders_.size());
  for (Collider* c : colliders_) {
    Rigidbody* body = body_of(*c);
    const int slot = body ? body->slot_ : -1;
    const Shape shape = c->world_shape();
    // World-space vector from the body's position to the shape's centre; sync_shapes turns it
    // along with the body.
    const glm::vec3 offset = slot >= 0 ? shape.center - states_[static_cast<size_t>(slot)].position : glm::vec3(0.0f);
    // A coin with a box collider and a mesh collider of the same size needs
    // its contacts once.
    const bool echo = slot >= 0 && !entries_.empty() && entries_.back().body == slot &&
                      entries_.back().trigger == c->is_trigger && entries_.back().shape == shape;
    // An echo keeps its entry, so rays and triggers still see it; only find_contacts leaves it
    // out.
    entries_.push_back({c, shape, shape.bounds(), slot, offset, c->is_trigger, echo});
  }
}

void Physics::wake(int body) {
  Rigidbody& b = *bodies_[static_cast<size_t>(body)];
  if (!b.sleeping_) return;
  b.wake_up();
  // load_bodies gave the sleeper inverse mass 0. Without this it would stay immovable until the
  // next step although it counts as awake.
  if (!b.is_kinematic) states_[static_cast<size_t>(body)].inverse_mass = 1.0f / std::max(b.mass, 1e-6f);
}

// Can run outside a step, so it works from last_bounds_ and only marks bodies awake; the next
// load_bodies gives them their mass back.
void Physics::wake_near(const Bounds& bounds) {
  const Bounds near = bounds.expanded(kContactOffset);
  for (Collider* c : colliders_) {
    if (!c->last_bounds_.intersects(near)) continue;
    if (Rigidbody* body = body_of(*c); body && body->sleeping_) body->wake_up();
  }
}

// A solid moved by code (static, kinematic, or a body set somewhere new)
// wakes the sleeping bodies near where it was and where it is now. Bodies the
// step moves are left out: their bounds differ in the last bits between the
// step's own sums and a fresh look at the transform.
void Physics::wake_around_moved_colliders() {
  std::vector<Bounds> moved;
  for (Entry& e : entries_) {
    Bounds& last = e.collider->last_bounds_;
    const bool by_code = e.body < 0 || bodies_[static_cast<size_t>(e.body)]->is_kinematic ||
                         states_[static_cast<size_t>(e.body)].moved_by_code;
    if (by_code && !e.trigger && !(e.bounds == last)) {
      // One box around the old and new places also covers the space between: a move from 0..1 to
      // 4..5 along x gives 0..5.
      moved.push_back({glm::min(last.min, e.bounds.min), glm::max(last.max, e.bounds.max)});
    }
    // Updated for every entry, or the same move would wake the neighbours again on each later
    // step.
    last = e.bounds;
  }
  if (moved.empty()) return;
  // A second loop, because a solid that moved may stand after the sleeper it affects in entries_.
  for (const Entry& e : entries_) {
    if (e.body < 0 || !bodies_[static_cast<size_t>(e.body)]->sleeping_) continue;
    const Bounds near = e.bounds.expanded(kContactOffset);
    for (const Bounds& m : moved) {
      if (near.intersects(m)) {
        wake(e.body);
        break;
      }
    }
  }
}

void Physics::substep(float h) {
  for (size_t i = 0; i < states_.size(); ++i) {
    BodyState& s = states_[i];
    if (s.inverse_mass == 0.0f) continue;
    const Rigidbody& b = *bodies_[i];
    // Velocity changes before position, so the solver can correct the new speed before the body
    // travels with it.
    s.velocity += ((b.use_gravity ? gravity : glm::vec3(0.0f)) + b.pending_acceleration_) * h;
    s.velocity *= damping(b.drag, h);
    s.angular_velocity *= damping(b.angular_drag, h);
    // solve_positions measures how far each body has moved from here to update the contact gaps.
    s.substep_start = s.position;
  }
  // The order matters: contacts need the new velocities, keep_impulses the solved impulses,
  // solve_positions the moved bodies, and the next sub-step's contacts the shapes that sync_shapes
  // brings up to date.
  find_contacts(h);
  solve_velocities();
  keep_impulses(h);
  integrate_positions(h);
  solve_positions();
  sync_shapes();
}

void Physics::find_contacts(float h) {
  contacts_.clear();
  broadphase_.clear();
  auto moving = [&](int body) { return body >= 0 && states_[static_cast<size_t>(body)].inverse_mass > 0.0f; };
  for (size_t k = 0; k < entries_.size(); ++k) {
    const Entry& e = entries_[k];
    if (e.trigger || e.echo) continue;
    const bool active = moving(e.body);
    // The box grows by the distance the body can cover in this sub-step, so that a fast one meets
    // things before passing them. At speed 10 and h = 0.02 that is 0.2, plus the contact offset.
    const float reach = active ? glm::length(states_[static_cast<size_t>(e.body)].velocity) * h : 0.0f;
    broadphase_.add(static_cast<uint32_t>(k), e.bounds.expanded(reach + kContactOffset), active);
  }
  broadphase_.find_pairs(pairs_);
  for (auto [i, j] : pairs_) {
    // With a moving body on at least one side of each pair, equal indices mean one body and not
    // two static colliders.
    if (entries_[i].body == entries_[j].body) continue;  // one body's own colliders
    if (!moving(entries_[i].body)) std::swap(i, j);       // a is the moving side
    const Entry& ea = entries_[i];
    const Entry& eb = entries_[j];
    const BodyState& a = states_[static_cast<size_t>(ea.body)];
    const glm::vec3 vb = eb.body >= 0 ? states_[static_cast<size_t>(eb.body)].velocity : glm::vec3(0.0f);
    const glm::vec3 relative = a.velocity - vb;
    // Shapes farther apart than they can close within h, plus the offset, cannot touch in this
    // sub-step and make no contact.
    auto sep = separation(ea.shape, eb.shape, glm::length(relative) * h + kContactOffset);
    if (!sep) continue;
    // The normal points from b to a, so a negative product is an approach. Waking gives b its mass
    // in time for this sub-step's solve.
    if (eb.body >= 0 && glm::dot(relative, sep->normal) < -kWakeSpeed) wake(eb.body);
    // The approach field is the closing speed that just uses up the gap: 0.01 over h = 0.02 allows
    // 0.5. Overlapping shapes allow none.
    Contact c{ea.body, eb.body, i, j, sep->normal, sep->distance, std::max(sep->distance, 0.0f) / h, 0.0f, 0.0f,
              glm::vec3(0.0f)};
    // Starts from the impulses of the previous sub-step, so that a few iterations suffice for
    // resting contacts. The version test ensures that the entry indices still name the same
    // colliders.
    if (warm_version_ == registry_version_ && i + 1 < warm_first_.size()) {
      for (uint32_t k = warm_first_[i]; k < warm_first_[i + 1]; ++k) {
        if (warm_[k].entry_b != j) continue;
        // An impulse is force times time, so half the sub-step length needs half the impulse.
        c.normal_impulse = warm_[k].normal_impulse * (h / warm_h_);
        c.tangent_impulse = warm_[k].tangent_impulse * (h / warm_h_);
        break;
      }
    }
    contacts_.push_back(c);
  }
}

// Groups the solved contacts by entry_a with a counting sort, so find_contacts can look up one
// entry's range directly. With 3 entries and contacts whose entry_a is 0, 2, 2, the counts 0, 1,
// 0, 2 add up to 0, 1, 1, 3: entry 2 owns slots 1 and 2.
void Physics::keep_impulses(float h) {
  warm_first_.assign(entries_.size() + 1, 0);
  for (const Contact& c : contacts_) ++warm_first_[c.entry_a + 1];
  for (size_t k = 1; k < warm_first_.size(); ++k) warm_first_[k] += warm_first_[k - 1];
  // The copy serves as write positions that advance, while warm_first_ keeps the start of each
  // range.
  warm_fill_ = warm_first_;
  warm_.resize(contacts_.size());
  for (const Contact& c : contacts_) warm_[warm_fill_[c.entry_a]++] = c;
  warm_h_ = h;
  warm_version_ = registry_version_;
}

void Physics::solve_velocities() {
  // Summed only now, because find_contacts may have woken a body after its earlier contacts were
  // made. Side a is moving, so the sum is above zero and can be divided by.
  for (Contact& c : contacts_) {
    c.inverse_mass_sum = states_[static_cast<size_t>(c.a)].inverse_mass +
                         (c.b >= 0 ? states_[static_cast<size_t>(c.b)].inverse_mass : 0.0f);
  }
  BodyState ground{};  // what a static collider looks like to the solver
  for (Contact& c : contacts_) {
    BodyState& a = states_[static_cast<size_t>(c.a)];
    BodyState& b = c.b >= 0 ? states_[static_cast<size_t>(c.b)] : ground;
    // The carried impulses already count in the running totals below, so the velocities have to
    // feel them before the first iteration.
    const glm::vec3 carried = c.normal * c.normal_impulse + c.tangent_impulse;
    a.velocity += carried * a.inverse_mass;
    b.velocity -= carried * b.inverse_mass;
  }
  for (int iteration = 0; iteration < kVelocityIterations; ++iteration) {
    for (Contact& c : contacts_) {
      BodyState& a = states_[static_cast<size_t>(c.a)];
      BodyState& b = c.b >= 0 ? states_[static_cast<size_t>(c.b)] : ground;
      // Normal: never approach faster than closes the gap this sub-step.
      const float vn = glm::dot(a.velocity - b.velocity, c.normal);
      // The running total is held at zero or more, not the single push, so a later pass can take
      // back some of an earlier one while the contact still never pulls. With vn = -2, approach
      // 0.5, a mass sum of 1 and no earlier impulse, the total is 1.5 and the closing speed drops
      // to 0.5.
      const float total = std::max(c.normal_impulse - (vn + c.approach) / c.inverse_mass_sum, 0.0f);
      const glm::vec3 push = c.normal * (total - c.normal_impulse);
      c.normal_impulse = total;
      a.velocity += push * a.inverse_mass;
      b.velocity -= push * b.inverse_mass;
      // Friction: up to friction * normal impulse against the sliding.
      const glm::vec3 relative = a.velocity - b.velocity;
      // The part of the relative velocity that lies in the contact plane.
      const glm::vec3 sliding = relative - c.normal * glm::dot(relative, c.normal);
      glm::vec3 tangent = c.tangent_impulse - sliding / c.inverse_mass_sum;
      const float limit = friction * c.normal_impulse;
      const float length = glm::length(tangent);
      // Shortens the friction impulse without turning it: length 0.5 against a limit of 0.3 is
      // scaled by 0.6.
      if (length > limit) tangent *= limit / length;
      // The old tangent impulse is already in the velocities, so only the difference is applied.
      const glm::vec3 drag = tangent - c.tangent_impulse;
      c.tangent_impulse = tangent;
      a.velocity += drag * a.inverse_mass;
      b.velocity -= drag * b.inverse_mass;
    }
  }
  for (const Contact& c : contacts_) {
    // A contact found within the margin that needed no push does not count as touching.
    if (c.normal_impulse <= 0.0f) continue;
    states_[static_cast<size_t>(c.a)].touching = true;
    if (c.b >= 0) states_[static_cast<size_t>(c.b)].touching = true;
  }
}

void Physics::integrate_positions(float h) {
  for (BodyState& s : states_) {
    if (s.inverse_mass == 0.0f) continue;
    s.position += s.velocity * h;
    // Contacts do not turn bodies, but they do stop a body spinning where it lies.
    if (s.touching) s.angular_velocity *= damping(kContactSpinDrag, h);
    // Cleared for each sub-step, so a body that has left its support loses the extra spin drag.
    s.touching = false;
    if (s.angular_velocity != glm::vec3(0.0f)) {
      const glm::quat spin(0.0f, s.angular_velocity.x, s.angular_velocity.y, s.angular_velocity.z);
      // First-order step of the rotation derivative, half the spin times the rotation; normalizing
      // keeps the quaternion at unit length.
      const glm::quat turned = glm::normalize(s.rotation + spin * s.rotation * (0.5f * h));
      // Only this sub-step's rotation, in world space, for sync_shapes to apply to offsets and
      // axes.
      s.turn = turned * glm::conjugate(s.rotation);
      s.rotation = turned;
    }
  }
}

// Pushes overlapping shapes apart by moving positions only, so no speed is
// gained. Each contact's gap is brought up to date from how far its bodies
// have moved since it was found.
void Physics::solve_positions() {
  BodyState ground{};
  for (int iteration = 0; iteration < kPositionIterations; ++iteration) {
    for (const Contact& c : contacts_) {
      BodyState& a = states_[static_cast<size_t>(c.a)];
      BodyState& b = c.b >= 0 ? states_[static_cast<size_t>(c.b)] : ground;
      const glm::vec3 moved = (a.position - a.substep_start) - (b.position - b.substep_start);
      // Moving along the normal opens the gap. A gap of 0.01 with -0.03 of movement becomes -0.02,
      // and the correction is then (0.02 - 0.002) * 0.4 = 0.0072.
      const float gap = c.gap + glm::dot(c.normal, moved);
      if (gap >= -kSlop) continue;
      // Between two bodies one above the other only the upper one moves, so a
      // stack is never pressed down into what carries it.
      float share_a = a.inverse_mass / c.inverse_mass_sum;
      // The normal points towards a, so a positive y means that a is on top. The threshold takes
      // in normals within about 45 degrees of vertical.
      if (b.inverse_mass > 0.0f && std::abs(c.normal.y) > 0.7f) share_a = c.normal.y > 0.0f ? 1.0f : 0.0f;
      const glm::vec3 fix = c.normal * (-(gap + kSlop) * kPositionFix);
      a.position += fix * share_a;
      b.position -= fix * (1.0f - share_a);
    }
  }
}

void Physics::sync_shapes() {
  for (Entry& e : entries_) {
    if (e.body < 0) continue;
    const BodyState& s = states_[static_cast<size_t>(e.body)];
    if (s.inverse_mass == 0.0f) continue;
    if (s.turn != glm::quat(1.0f, 0.0f, 0.0f, 0.0f)) {
      // The offset turns with the body, so an off-centre collider swings around the body's
      // position.
      e.offset = s.turn * e.offset;
      e.shape.axes = glm::mat3_cast(s.turn) * e.shape.axes;
    }
    e.shape.center = s.position + e.offset;
    e.bounds = e.shape.bounds();
  }
  // integrate_positions does not touch the turn of a body without spin, so one left here would be
  // applied again in the next sub-step.
  for (BodyState& s : states_) s.turn = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
}

void Physics::store_bodies(float dt) {
  for (size_t i = 0; i < bodies_.size(); ++i) {
    Rigidbody& b = *bodies_[i];
    const BodyState& s = states_[i];
    // Held through all sub-steps of the frame and dropped here, for sleeping and kinematic bodies
    // too.
    b.pending_acceleration_ = glm::vec3(0.0f);
    if (s.inverse_mass == 0.0f) continue;  // kinematic or asleep: left as code set it
    b.velocity = s.velocity;
    b.angular_velocity = s.angular_velocity;
    const bool still = glm::dot(s.velocity, s.velocity) < kSleepSpeed * kSleepSpeed &&
                       glm::dot(s.angular_velocity, s.angular_velocity) < kSleepSpeed * kSleepSpeed;
    // Counts whole frames, and a single frame above the limit starts the wait again.
    b.still_time_ = still ? b.still_time_ + dt : 0.0f;
    if (b.still_time_ >= kSleepDelay) {
      b.sleeping_ = true;
      b.velocity = glm::vec3(0.0f);
      b.angular_velocity = glm::vec3(0.0f);
    }
    Transform& t = b.transform();
    t.set_position(s.position);
    t.set_rotation(s.rotation);
    // Read back instead of using s.position, because passing through the parents can change the
    // last bits. load_bodies compares exactly and would take the difference for a move by code,
    // keeping the body awake.
    const WorldPose pose = world_pose(t);
    b.written_position_ = pose.position;
    b.written_rotation_ = pose.rotation;
  }
  for (Entry& e : entries_) e.collider->last_bounds_ = e.bounds;
}

// ---------------------------------------------------------------- triggers

void Physics::trigger_pass() {
  std::vector<Overlap> now;
  broadphase_.clear();
  for (size_t k = 0; k < entries_.size(); ++k) {
    // Marking triggers as active leaves out pairs of two solid colliders.
    broadphase_.add(static_cast<uint32_t>(k), entries_[k].bounds, entries_[k].trigger);
  }
  broadphase_.find_pairs(pairs_);
  for (auto [i, j] : pairs_) {
    const Entry& ei = entries_[i];
    const Entry& ej = entries_[j];
    // Colliders of one body or one object do not trigger each other; the index test keeps two
    // static colliders, both -1, from counting as one body.
    if ((ei.body >= 0 && ei.body == ej.body) || &ei.collider->game_object() == &ej.collider->game_object()) continue;
    const auto sep = separation(ei.shape, ej.shape, 0.0f);
    // Touching at distance zero is not yet an overlap.
    if (!sep || sep->distance >= 0.0f) continue;
    Collider* a = ei.collider;
    Collider* b = ej.collider;
    // The smaller id goes first, so a pair has the same key in each step whatever order the broad
    // phase gives.
    if (a->physics_id_ > b->physics_id_) std::swap(a, b);
    now.push_back({a->physics_id_, b->physics_id_, a, b, false});
  }
  std::sort(now.begin(), now.end(), [](const Overlap& x, const Overlap& y) {
    return x.first < y.first || (x.first == y.first && x.second < y.second);
  });

  // Compare with the pairs of the last step: both lists are sorted.
  std::vector<Overlap> exits;
  std::vector<std::pair<uint64_t, uint64_t>> enters;
  size_t old_i = 0;
  // Walks both lists together. With old pairs (1,2), (1,5) and new pairs (1,5), (3,4), the pair
  // (1,2) becomes an exit, (1,5) carries over its entered flag and (3,4) becomes an enter.
  for (Overlap& o : now) {
    auto before = [&](const Overlap& x) { return x.first < o.first || (x.first == o.first && x.second < o.second); };
    while (old_i < overlaps_.size() && before(overlaps_[old_i])) exits.push_back(overlaps_[old_i++]);
    if (old_i < overlaps_.size() && same_pair(overlaps_[old_i].first, overlaps_[old_i].second, o.first, o.second)) {
      o.entered = overlaps_[old_i++].entered;
    }
    // A pair carried over without its enter having been raised is queued again.
    if (!o.entered) enters.emplace_back(o.first, o.second);
  }
  while (old_i < overlaps_.size()) exits.push_back(overlaps_[old_i++]);
  // Replaced before any callback, so that a remove from within one finds the current pairs and can
  // end them.
  overlaps_ = std::move(now);

  // Callbacks may disable or destroy colliders, which ends their pairs at once.
  for (const Overlap& o : exits) {
    Collider* a = o.a.get();
    Collider* b = o.b.get();
    if (o.entered && a && b) raise(*a, *b, false);
  }
  for (const auto& [first, second] : enters) {
    // Searched anew for each pair, since an earlier callback may have erased elements and shifted
    // the rest.
    auto it = std::lower_bound(overlaps_.begin(), overlaps_.end(), std::pair(first, second),
                               [](const Overlap& x, const std::pair<uint64_t, uint64_t>& key) {
                                 return x.first < key.first || (x.first == key.first && x.second < key.second);
                               });
    if (it == overlaps_.end() || !same_pair(it->first, it->second, first, second) || it->entered) continue;
    // Set before raising: if the callback disables one of the two colliders, remove sees the flag
    // and raises the matching exit.
    it->entered = true;
    Collider* a = it->a.get();
    Collider* b = it->b.get();
    if (a && b) raise(*a, *b, true);
  }
}

// Delivers events in order without nesting. A raise from inside a callback only appends to queued_
// and returns, and the outermost call works through the list, so both objects hear an enter before
// an exit it caused.
void Physics::raise(Collider& a, Collider& b, bool enter) {
  entries_current_ = false;
  queued_.push_back({a, b, enter});
  if (raising_) return;
  raising_ = true;
  for (size_t i = 0; i < queued_.size(); ++i) {
    // Copied, because callbacks can make queued_ grow and move its elements.
    const TriggerEvent e = queued_[i];
    auto tell = [&](Collider* self, Collider* other) {
      // Checked for each side separately, as the first side's callbacks may have destroyed either
      // collider.
      if (!self || !other) return;
      for_each_component(self->game_object(), [&](Component& c) {
        e.enter ? c.on_trigger_enter(*other) : c.on_trigger_exit(*other);
      });
    };
    tell(e.a.get(), e.b.get());
    tell(e.b.get(), e.a.get());
  }
  queued_.clear();
  raising_ = false;
}

// ---------------------------------------------------------------- pointer

void Physics::pointer_pass(Engine& engine) {
  const Pointer& pointer = engine.pointer();
  const Camera* camera = Camera::main(engine);
  const auto& path = pointer.path();
  if ((!pointer.held() && !pointer.released()) || !camera || path.empty()) {
    // Hover ends without an event, so the next contact with the same collider enters it again.
    hovered_.reset();
    return;
  }
  // A list of its own and not query_shapes_, which a ray cast inside a callback would overwrite.
  std::vector<QueryShape> shapes;
  collect(LayerMask::default_layers(), shapes);
  auto under = [&](glm::vec2 at) -> Collider* {
    auto found = hits(shapes, camera->screen_point_to_ray(at), kInfinity, true);
    return found.empty() ? nullptr : found.front().collider;
  };
  auto send = [&](Collider& collider, void (Component::*event)()) {
    entries_current_ = false;
    for_each_component(collider.game_object(), [&](Component& c) { (c.*event)(); });
    collect(LayerMask::default_layers(), shapes);  // the callbacks may have moved things
  };
  auto visit = [&](glm::vec2 at) {
    Collider* c = under(at);
    // Enter is sent only on a change. Sliding over empty space sets hovered_ to null, so coming
    // back enters again.
    if (c == hovered_.get()) return;
    hovered_ = c;
    if (c) send(*c, &Component::on_pointer_enter);
  };

  if (pointer.pressed()) {
    // A new press enters what lies under it even if the last touch ended on the same collider.
    hovered_.reset();
    if (Collider* pressed = under(path.front())) {
      // Tells whether the enter callback destroyed the collider, in which case no down event is
      // sent.
      Ref<Collider> keep(pressed);
      hovered_ = pressed;
      send(*pressed, &Component::on_pointer_enter);
      if (keep) send(*pressed, &Component::on_pointer_down);
    }
  } else if (path.size() == 1) {
    visit(path.front());  // a still finger: something may have moved under it
  }
  // Sample the slide so that a quick finger does not skip a small collider.
  float length = 0.0f;
  for (size_t k = 1; k < path.size(); ++k) length += glm::distance(path[k - 1], path[k]);
  // A slide of 100 pixels is sampled every 8; one of 1000 pixels widens the spacing to about 15.6,
  // which bounds the number of ray casts.
  const float spacing = std::max(kPointerSpacing, length / static_cast<float>(kMaxPointerSamples));
  for (size_t k = 1; k < path.size(); ++k) {
    // At least one sample per segment, so short segments still test their end point. Counting from
    // 1 avoids testing the shared point twice.
    const int samples = std::max(1, static_cast<int>(std::ceil(glm::distance(path[k - 1], path[k]) / spacing)));
    for (int s = 1; s <= samples; ++s) {
      visit(glm::mix(path[k - 1], path[k], static_cast<float>(s) / static_cast<float>(samples)));
    }
  }
  if (pointer.released()) hovered_.reset();
}

}  // namespace engine
