/*
 * Runs the active scene: owns its objects, wakes their components, steps the frame and swaps one
 * scene for another. Waking goes through wake_component, which an open batch holds back, and
 * refresh_component then pairs on_enable with on_disable by way of live_enabled_. destroy() and
 * load_scene() only leave a mark or a request, which step() carries out at its end, when no update
 * or sequence is running. Callbacks may create and destroy while the lists are being walked, so
 * those walks go by index and test pending_destroy_. layout_ counts such changes, which tells
 * kept() when its lists are stale.
 */
#include "platform/core/engine.h"

#include <algorithm>
#include <set>

#include "platform/base/log.h"

namespace engine {
namespace {
constexpr double kTimeEpsilon = 1e-6;  // absorbs float drift in summed frame times
}  // namespace

Engine::Engine(EngineConfig config)
    : random_(config.seed),
      store_(config.store ? std::move(config.store) : std::make_unique<MemoryStore>()),
      settings_(config.settings ? std::move(config.settings) : std::make_unique<MemoryStore>()),
      audio_(*this),
      screen_size_(config.screen_size) {}

Engine::~Engine() {
  // The objects go while the services still exist, since unload_all runs the last callbacks and
  // then calls on_scene_unloaded on the services.
  unload_all();
  services_.clear();
}

void Engine::set_store(std::unique_ptr<Store> store) { store_ = std::move(store); }
void Engine::set_settings(std::unique_ptr<Store> settings) {
  settings_ = settings ? std::move(settings) : std::make_unique<MemoryStore>();
}

void Engine::set_display(std::unique_ptr<Display> display) {
  display_ = display ? std::move(display) : std::make_unique<Display>();
}

// ---------------------------------------------------------------- objects

GameObject& Engine::create(std::string name, GameObject* parent) {
  auto owned = std::make_unique<GameObject>(*this, std::move(name));
  // The reference outlives the move below: objects_ holds pointers, so its growth never moves an
  // object.
  GameObject& object = *owned;
  object.order_ = next_order_++;
  objects_.push_back(std::move(owned));
  layout_changed();
  if (parent) object.transform().set_parent(&parent->transform(), false);
  if (batch_depth_ > 0) batch_.push_back(&object);
  return object;
}

GameObject& Engine::spawn(const Prefab& prefab, const glm::vec3& position, const glm::quat& rotation,
                          GameObject* parent) {
  // The batch holds awake() back until the prefab is built and placed, so awake() already sees the
  // final position. Inside an outer batch, waking waits for that one to end.
  begin_batch();
  GameObject& root = create(prefab.name, parent);
  if (prefab.build) prefab.build(root);
  root.transform().set_position(position);
  root.transform().set_rotation(rotation);
  end_batch();
  return root;
}

void Engine::begin_batch() { ++batch_depth_; }

void Engine::end_batch() {
  // Only the outermost end wakes anything: at depth 2 the inner call drops to 1 and returns.
  if (--batch_depth_ > 0) return;
  // Moved out first, because an awake() below may open a batch of its own and fill batch_ again.
  auto woken = std::move(batch_);
  batch_.clear();
  for (GameObject* o : woken) {
    if (!o->pending_destroy_ && o->active_in_hierarchy()) wake(*o);
  }
}

void Engine::wake_component(Component& c) {
  if (batch_depth_ > 0 || c.awoken_ || c.pending_destroy_) return;
  if (!c.owner_->active_in_hierarchy()) return;
  // Set before awake(), so a wake that comes back here through a callback returns early and
  // awake() runs at most once.
  c.awoken_ = true;
  // An unwired component stays marked as awoken, but wired_ keeps is_active_and_enabled() false:
  // it gets no on_enable, start or update, and end_awoken skips its on_destroy.
  if (!check_wiring(c)) return;
  c.awake();
  refresh_component(c, c.is_active_and_enabled());
}

bool Engine::check_wiring(Component& c) {
  RequiredFields fields;
  c.required(fields);
  if (fields.missing().empty()) return true;
  c.wired_ = false;
  for (const std::string& field : fields.missing()) {
    Log::warning(format("Scene '{0}': {1} on '{2}' has no '{3}' set; it stays off", active_name_, c.type_name(),
                        c.game_object().path(), field));
  }
  return false;
}

void Engine::wake(GameObject& object) {
  // Index loop: awake() may add components.
  for (size_t i = 0; i < object.components_.size(); ++i) wake_component(*object.components_[i]);
}

void Engine::refresh_component(Component& c, bool should_be_enabled) {
  if (!c.awoken_) return;
  if (should_be_enabled && !c.live_enabled_) {
    // Changed before the callback: if on_enable() switches the component off, the nested refresh
    // finds it live and delivers the matching on_disable().
    c.live_enabled_ = true;
    c.on_enable();
  } else if (!should_be_enabled && c.live_enabled_) {
    c.live_enabled_ = false;
    c.on_disable();
  }
}

void Engine::refresh_enabled(GameObject& object) {
  if (batch_depth_ > 0) return;  // the batch wakes what is active at its end
  const bool active = object.active_in_hierarchy();
  for (size_t i = 0; i < object.components_.size(); ++i) {
    Component& c = *object.components_[i];
    if (active && !c.awoken_) {
      wake_component(c);
    } else {
      refresh_component(c, c.is_active_and_enabled());
    }
  }
  auto children = object.transform().children();  // copy: callbacks may reparent
  for (Transform* child : children) {
    // A child switched off itself is skipped together with everything beneath it.
    if (child->game_object().active_self_) refresh_enabled(child->game_object());
  }
}

void Engine::destroy(GameObject& object) {
  if (object.pending_destroy_) return;
  // The mark also ends the recursion on a subtree destroyed twice. Memory is released only by
  // flush_destroys or a scene unload, so pointers held elsewhere last until then.
  object.pending_destroy_ = true;
  destroys_pending_ = true;
  layout_changed();
  for (Transform* child : object.transform().children()) destroy(child->game_object());
}

void Engine::destroy(Component& component) {
  // An object cannot do without its Transform, so destroying that takes the whole object.
  if (dynamic_cast<Transform*>(&component)) {
    destroy(component.game_object());
    return;
  }
  component.pending_destroy_ = true;
  destroys_pending_ = true;
  layout_changed();
}

GameObject* Engine::find(std::string_view name) const {
  GameObject* inactive = nullptr;
  for (auto& o : objects_) {
    if (o->pending_destroy_ || o->name != name) continue;
    if (o->active_in_hierarchy()) return o.get();
    if (!inactive) inactive = o.get();
  }
  return inactive;
}

const std::vector<Component*>& Engine::kept(const std::type_info& kind, bool (*is)(const Component&)) const {
  Kept& list = kept_[std::type_index(kind)];
  // A new entry starts with the largest 64-bit value as its layout while layout_ counts up from 0,
  // so the first request fills the list. The map keeps its entries in place, so a returned list
  // stays put when other kinds are added.
  if (list.layout != layout_) {
    // As find_all: live objects in scene order, their live components in order.
    list.items.clear();
    for (auto& o : objects_) {
      if (o->pending_destroy_) continue;
      for (auto& c : o->components_) {
        if (!c->pending_destroy_ && is(*c)) list.items.push_back(c.get());
      }
    }
    list.layout = layout_;
  }
  return list.items;
}

std::vector<GameObject*> Engine::objects() const {
  std::vector<GameObject*> out;
  out.reserve(objects_.size());
  for (auto& o : objects_) {
    if (!o->pending_destroy_) out.push_back(o.get());
  }
  return out;
}

// The last two callbacks of a component: on_disable if it is enabled, and
// on_destroy if it ever woke.
void Engine::end_enabled(Component& c) {
  if (!c.live_enabled_) return;
  c.live_enabled_ = false;
  c.on_disable();
}

void Engine::end_awoken(Component& c) {
  // A component that failed its wiring check never had awake(), so it gets no on_destroy() either.
  if (c.awoken_ && c.wired_) c.on_destroy();
}

// Callbacks below may create objects or components, so every walk over
// objects_ or components_ goes by index and reads the size afresh.
void Engine::free_object(GameObject& object) {
  // Two walks, so that every on_disable() on the object comes before the first on_destroy().
  for (size_t i = 0; i < object.components_.size(); ++i) end_enabled(*object.components_[i]);
  for (size_t i = 0; i < object.components_.size(); ++i) end_awoken(*object.components_[i]);
}

void Engine::flush_destroys() {
  // A callback may destroy more; loop until nothing is left pending.
  while (destroys_pending_) {
    // Cleared before the work, so a destroy() from a callback sets it again and brings another
    // round.
    destroys_pending_ = false;
    // Objects hung under a doomed object since it was destroyed go with it.
    for (size_t i = 0; i < objects_.size(); ++i) {
      if (!objects_[i]->pending_destroy_) continue;
      const auto children = objects_[i]->transform().children();
      for (Transform* child : children) destroy(child->game_object());
    }
    // What is freed in this round; whatever the callbacks destroy waits for the next.
    std::vector<GameObject*> doomed;
    std::vector<Component*> doomed_components;
    for (auto& o : objects_) {
      if (o->pending_destroy_) {
        doomed.push_back(o.get());
        continue;
      }
      for (auto& c : o->components_) {
        if (c->pending_destroy_) doomed_components.push_back(c.get());
      }
    }
    // Callbacks first (they may look at siblings), then the owners' sequences,
    // then free.
    for (Component* c : doomed_components) {
      end_enabled(*c);
      end_awoken(*c);
    }
    for (GameObject* o : doomed) free_object(*o);
    drop_sequences_of_ending_owners();

    for (Component* c : doomed_components) {
      std::erase_if(c->owner_->components_, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
    }
    const std::set<GameObject*> freed(doomed.begin(), doomed.end());
    for (GameObject* o : doomed) {
      Transform& t = o->transform();
      // Only the tops of doomed trees are unhooked, from parents that survive, and before anything
      // is freed, while both ends still exist.
      if (t.parent_ && !freed.count(&t.parent_->game_object())) std::erase(t.parent_->children_, &t);
    }
    std::erase_if(objects_, [&freed](const std::unique_ptr<GameObject>& o) { return freed.count(o.get()) != 0; });
    layout_changed();
  }
}

void Engine::unload_all() {
  // Mark every object first, so on_disable callbacks can tell the whole scene
  // is going (physics then raises no trigger exits between dying objects).
  for (auto& o : objects_) o->pending_destroy_ = true;
  layout_changed();
  for (size_t i = 0; i < objects_.size(); ++i) {
    GameObject& o = *objects_[i];
    // Marked again because an on_disable() in this loop may have created the object after the
    // first pass.
    o.pending_destroy_ = true;
    for (size_t k = 0; k < o.components_.size(); ++k) end_enabled(*o.components_[k]);
  }
  // A second walk, so no on_destroy() runs until the on_disable() calls of the whole scene are
  // done.
  for (size_t i = 0; i < objects_.size(); ++i) {
    GameObject& o = *objects_[i];
    o.pending_destroy_ = true;
    for (size_t k = 0; k < o.components_.size(); ++k) end_awoken(*o.components_[k]);
  }
  drop_sequences_of_ending_owners();
  objects_.clear();
  layout_changed();
  // These pointers would otherwise refer to objects just freed.
  batch_.clear();
  destroys_pending_ = false;
  for (auto& s : services_) s->on_scene_unloaded();
}

// ---------------------------------------------------------------- sequences

void Engine::schedule(Component& owner, Task task) {
  Task::Handle h = task.release();
  if (!h) return;
  h.promise().engine = this;
  // A first wait that leaves these two values alone is due on the next frame: scheduled in frame
  // 7, it is passed over until frame 8.
  h.promise().scheduled_frame = frame_;
  h.promise().resume_at = time_;
  tasks_.push_back({h, Ref<Component>(owner)});
  h.resume();  // runs up to its first wait
  if (h.done()) {
    // Searched for by handle, since the sequence may have started others while it ran and its
    // place in tasks_ is not remembered.
    auto it = std::find_if(tasks_.begin(), tasks_.end(), [h](const Sequence& s) { return s.handle == h; });
    if (it != tasks_.end()) tasks_.erase(it);
    h.destroy();
  }
}

void Engine::resume_sequences() {
  // Sequences started during this pass lie beyond count and wait for a later frame.
  const size_t count = tasks_.size();
  for (size_t i = 0; i < count && i < tasks_.size(); ++i) {
    Sequence& s = tasks_[i];
    if (!s.handle) continue;
    if (!s.owner.alive()) {
      auto h = std::exchange(s.handle, {});
      h.destroy();
      continue;
    }
    auto& p = s.handle.promise();
    // With a deadline of 2.0, a summed time of 1.9999995 counts as reached, because the epsilon
    // lifts it to 2.0000005.
    if (p.scheduled_frame >= frame_ || time_ + kTimeEpsilon < p.resume_at) continue;
    auto h = s.handle;
    Task::resume_waiting(h);  // may start more sequences (appended to tasks_)
    if (h.done()) {
      // Indexed afresh: the resumed sequence may have grown tasks_ and left the reference s
      // dangling. The emptied entry is erased after the loop, so the indices hold.
      tasks_[i].handle = {};
      h.destroy();
    }
  }
  std::erase_if(tasks_, [](const Sequence& s) { return !s.handle; });
}

// Ends, without resuming, the sequences whose owner is gone or about to be
// freed. Their frames go while the owners still exist, so clean-up in a
// sequence (a guard's destructor) may still look at its component.
void Engine::drop_sequences_of_ending_owners() {
  std::vector<Task::Handle> ending;
  std::erase_if(tasks_, [&ending](const Sequence& s) {
    if (!s.handle) return true;
    const Component* owner = s.owner.get();
    if (owner && !owner->pending_destroy_ && !owner->owner_->pending_destroy_) return false;
    ending.push_back(s.handle);
    return true;
  });
  // Destroyed only after the erase has finished, because destructors in a sequence's frame can run
  // code that reaches tasks_.
  for (Task::Handle h : ending) h.destroy();
}

// ---------------------------------------------------------------- frame

void Engine::run_phase(Phase phase, float dt) {
  // By index, as a step may ask for a service that does not exist yet and so append to services_.
  for (size_t i = 0; i < services_.size(); ++i) {
    if (services_[i]->phase() == phase) services_[i]->step(*this, dt);
  }
}

void Engine::step(float dt) {
  ++frame_;
  delta_time_ = dt;
  time_ += dt;

  pointer_.sample();
  keyboard_.sample();
  run_phase(Phase::Physics, dt);

  // Taken once for both loops, so objects created during them get start() and update() from the
  // next frame on.
  const size_t count = objects_.size();
  for (size_t i = 0; i < count && i < objects_.size(); ++i) {
    GameObject& o = *objects_[i];
    if (o.pending_destroy_ || !o.active_in_hierarchy()) continue;
    for (size_t k = 0; k < o.components_.size(); ++k) {
      Component& c = *o.components_[k];
      if (!c.started_ && c.live_enabled_ && !c.pending_destroy_) {
        c.started_ = true;
        c.start();
      }
    }
  }
  for (size_t i = 0; i < count && i < objects_.size(); ++i) {
    GameObject& o = *objects_[i];
    if (o.pending_destroy_ || !o.active_in_hierarchy()) continue;
    for (size_t k = 0; k < o.components_.size(); ++k) {
      Component& c = *o.components_[k];
      // A component enabled during this loop without having started is passed over; its start()
      // comes in the next frame.
      if (c.started_ && c.live_enabled_ && !c.pending_destroy_) c.update();
    }
  }

  resume_sequences();
  run_phase(Phase::Tweens, dt);
  run_phase(Phase::Animation, dt);
  run_phase(Phase::Effects, dt);
  flush_destroys();

  run_pending_load();
}

void Engine::run_pending_load() {
  if (!pending_load_ || (load_ready_ && !load_ready_(*pending_load_))) return;
  // Taken out before loading, so a load requested by the old scene's last callbacks or by the new
  // scene's build stays pending instead of being lost.
  const SceneDef def = std::move(*pending_load_);
  pending_load_.reset();
  perform_load(def, pending_index_);
}

// ---------------------------------------------------------------- scenes

void Engine::set_build_list(std::vector<SceneDef> scenes) { build_list_ = std::move(scenes); }
void Engine::add_extra_scene(SceneDef scene) { extras_.push_back(std::move(scene)); }

int Engine::active_place_in_build_list() const {
  // An extra scene has index -1 and is looked up by plays_as: if that names the third scene of the
  // build list, the result is 2.
  if (active_index_ >= 0) return active_index_;
  for (const SceneDef& e : extras_) {
    if (e.name != active_name_ || e.plays_as.empty()) continue;
    for (size_t i = 0; i < build_list_.size(); ++i) {
      if (build_list_[i].name == e.plays_as) return static_cast<int>(i);
    }
  }
  return -1;
}

void Engine::load_scene(int build_index) {
  if (build_index < 0 || build_index >= scene_count()) {
    Log::warning("Scene index " + std::to_string(build_index) + " is not in the build list (" +
                 std::to_string(scene_count()) + " scenes)");
    return;
  }
  // A second request before the load happens replaces the first.
  pending_load_ = build_list_[static_cast<size_t>(build_index)];
  pending_index_ = build_index;
}

bool Engine::load_scene(std::string_view name) {
  // The build list is searched first, so an extra scene sharing a name with one of its scenes is
  // not reached.
  for (size_t i = 0; i < build_list_.size(); ++i) {
    if (build_list_[i].name == name) {
      load_scene(static_cast<int>(i));
      return true;
    }
  }
  for (auto& e : extras_) {
    if (e.name == name) {
      pending_load_ = e;
      pending_index_ = -1;
      return true;
    }
  }
  Log::warning("No scene named '" + std::string(name) + "'");
  return false;
}

void Engine::load_scene_now(int build_index) {
  load_scene(build_index);
  run_pending_load();
}

bool Engine::load_scene_now(std::string_view name) {
  if (!load_scene(name)) return false;
  // The true below means the name was found; a hold set by hold_loads_until can still leave the
  // load pending.
  run_pending_load();
  return true;
}

void Engine::perform_load(const SceneDef& def, int index) {
  // Unloading comes before the name and index change, so the old scene's last callbacks still read
  // their own. The new name is set before the build, so wiring warnings carry it.
  unload_all();
  active_index_ = index;
  active_name_ = def.name;
  // One batch around the whole build, so no awake() runs before the scene is complete.
  begin_batch();
  if (def.build) def.build(*this);
  end_batch();
  ++scenes_loaded_;
}

}  // namespace engine
