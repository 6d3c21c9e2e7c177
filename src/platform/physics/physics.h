// The Physics service: one per engine, created when the first collider or body
// is enabled, stepped first in every frame. It owns
//   - ray queries against colliders (nearest hit, all hits, layer masks);
//   - rigid bodies: fixed sub-steps of kFixedStep, contacts that keep bodies
//     out of each other and off static colliders without tunnelling, sleeping;
//   - trigger events: on_trigger_enter/exit to every component of both objects
//     when a pair with at least one trigger starts or stops overlapping. No
//     body is needed on either side (a trigger moved by code counts like any
//     other). A collider that is disabled, destroyed or deactivated ends its
//     overlaps at once; between two objects that are both going away (a scene
//     unload) no exit is raised;
//   - pointer events on colliders, from the pointer and the main camera, on
//     the default layers: on the press frame the collider under the pointer
//     gets on_pointer_enter, then on_pointer_down; while held, each collider
//     the finger slides onto gets on_pointer_enter (the slide is sampled every
//     few pixels, so a quick finger does not skip a small collider). A pointer
//     that is not pressed (hovering) raises nothing.
// Everything runs in registration order, so a run repeats exactly.
#pragma once

#include <glm/glm.hpp>
#include <limits>
#include <optional>
#include <vector>

#include "platform/core/ref.h"
#include "platform/core/service.h"
#include "platform/physics/broadphase.h"
#include "platform/physics/collider.h"
#include "platform/physics/geometry.h"
#include "platform/physics/layers.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"

namespace engine {

class Engine;
class GameObject;

struct RaycastHit {
  glm::vec3 point;
  glm::vec3 normal;
  float distance;
  Collider* collider;
  Transform* transform;  // the collider's own transform
  GameObject* game_object;
};

class Physics final : public Service {
 public:
  static constexpr float kFixedStep = 1.0f / 120.0f;
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  glm::vec3 gravity{0.0f, -9.81f, 0.0f};
  float friction = 0.6f;  // tangential over normal impulse, for every contact

  // Rays against an engine's colliders where they stand right now.
  // Triggers are hit too. A ray that starts inside a collider does not hit
  // that collider (it may hit others). The direction need not be unit length.
  static std::optional<RaycastHit> raycast(Engine& engine, const Ray& ray, float max_distance = kInfinity,
                                           LayerMask mask = LayerMask::default_layers());
  static std::vector<RaycastHit> raycast_all(Engine& engine, const Ray& ray, float max_distance = kInfinity,
                                             LayerMask mask = LayerMask::default_layers());

  std::optional<RaycastHit> cast(const Ray& ray, float max_distance, LayerMask mask);
  std::vector<RaycastHit> cast_all(const Ray& ray, float max_distance, LayerMask mask);

  Phase phase() const override { return Phase::Physics; }
  // One frame: bodies in sub-steps, then trigger events, then pointer events.
  void step(Engine& engine, float dt) override;
  void on_scene_unloaded() override;

  // Colliders and bodies register while active and enabled.
  void add(Collider& collider);
  void remove(Collider& collider);
  void add(Rigidbody& body);
  void remove(Rigidbody& body);
  const std::vector<Collider*>& colliders() const { return colliders_; }
  const std::vector<Rigidbody*>& bodies() const { return bodies_; }
  // Trigger pairs now overlapping.
  size_t overlap_count() const { return overlaps_.size(); }
  // Bumped whenever a body comes or goes, so colliders re-find their body.
  uint64_t body_epoch() const { return body_epoch_; }

 private:
  // One registered collider as this step sees it.
  struct Entry {
    Collider* collider = nullptr;
    Shape shape;
    Bounds bounds;
    int body;          // index into bodies_, -1 for a static collider
    glm::vec3 offset;  // shape centre minus body position, in world axes
    bool trigger;
    bool echo;  // repeats the shape of the body's collider before it: no contacts of its own
  };
  // The moving state of one registered body during a step.
  struct BodyState {
    glm::vec3 position;
    glm::quat rotation;
    glm::vec3 velocity;
    glm::vec3 angular_velocity;
    glm::vec3 substep_start;  // position when this sub-step's contacts were found
    glm::quat turn;           // rotation made this sub-step, applied to the shapes
    float inverse_mass;       // 0 unless awake and dynamic
    bool touching;            // pressed against something this sub-step
    bool moved_by_code;       // since the last step
  };
  struct Contact {
    int a, b;  // body indices; a is dynamic, b may be -1 (static)
    uint32_t entry_a, entry_b;
    glm::vec3 normal;  // from b towards a
    float gap;         // separation when found (negative: overlap)
    float approach;    // normal speed allowed towards b: closes the gap in one sub-step
    float inverse_mass_sum;
    float normal_impulse;
    glm::vec3 tangent_impulse;
  };
  struct Overlap {
    uint64_t first = 0, second = 0;  // registration numbers, first < second
    Ref<Collider> a, b;
    bool entered = false;
  };
  struct TriggerEvent {
    Ref<Collider> a, b;
    bool enter = false;
  };
  struct QueryShape {
    Collider* collider = nullptr;
    Shape shape;
  };

  Rigidbody* body_of(Collider& collider);
  void load_bodies();
  void refresh_entries();
  void wake_around_moved_colliders();
  void wake(int body);
  // Outside a step: bodies whose colliders were last seen touching these bounds.
  void wake_near(const Bounds& bounds);
  void substep(float h);
  void find_contacts(float h);
  void solve_velocities();
  void keep_impulses(float h);
  void integrate_positions(float h);
  void solve_positions();
  void sync_shapes();
  void store_bodies(float dt);
  void trigger_pass();
  // Tells both objects. An event raised by a callback waits until the one
  // being told has reached both sides.
  void raise(Collider& a, Collider& b, bool enter);
  void pointer_pass(Engine& engine);
  void collect(LayerMask mask, std::vector<QueryShape>& out) const;
  static std::vector<RaycastHit> hits(const std::vector<QueryShape>& shapes, const Ray& ray, float max_distance,
                                      bool nearest_only);

  std::vector<Collider*> colliders_;  // registration order
  std::vector<Rigidbody*> bodies_;    // registration order
  uint64_t next_id_ = 1;
  uint64_t body_epoch_ = 1;

  std::vector<Entry> entries_;
  std::vector<BodyState> states_;
  std::vector<Contact> contacts_;
  // The last sub-step's contacts grouped by first entry: a contact found again
  // starts from its old impulses, which lets tall stacks settle.
  std::vector<Contact> warm_;
  std::vector<uint32_t> warm_first_;  // where each entry's group begins, one past the end last
  std::vector<uint32_t> warm_fill_;
  float warm_h_ = 0.0f;
  uint64_t warm_version_ = 0;
  uint64_t registry_version_ = 1;  // entry indices hold while this stays
  Broadphase broadphase_;
  std::vector<std::pair<uint32_t, uint32_t>> pairs_;
  std::vector<Overlap> overlaps_;  // sorted by (first, second)
  std::vector<QueryShape> query_shapes_;
  std::vector<TriggerEvent> queued_;
  bool raising_ = false;
  bool entries_current_ = false;  // entries_ shows the world as it is: no game code ran since
  Ref<Collider> hovered_;          // under the held pointer
};

}  // namespace engine
