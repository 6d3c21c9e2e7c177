// Engine: owns the objects of the active scene, the frame loop, the clock, the
// pointer and keys, the random source, the store and the scene list.
//
// One frame (step), in order:
//   input sampled -> Physics services (bodies, trigger and pointer events)
//   -> start() of components not started yet -> update() in scene order
//   -> timed sequences resumed -> Tweens -> Animation -> Effects
//   -> deferred destroys -> pending scene load.
// Headless runs, tests and the driver step with a fixed frame time.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/audio/audio.h"
#include "platform/base/callback.h"
#include "platform/core/display.h"
#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/core/screen_traits.h"
#include "platform/core/service.h"
#include "platform/core/task.h"
#include "platform/input/keyboard.h"
#include "platform/input/pointer.h"
#include "platform/store/store.h"

namespace engine {

struct EngineConfig {
  uint64_t seed = 1;
  glm::ivec2 screen_size{1920, 1080};
  std::unique_ptr<Store> store;     // progress; a MemoryStore when none is given
  std::unique_ptr<Store> settings;  // the player's settings (mute), kept apart from progress; likewise
};

class Engine {
 public:
  explicit Engine(EngineConfig config = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // --- objects ---
  GameObject& create(std::string name, GameObject* parent = nullptr);
  // Spawns a copy of a template at a world position and rotation, with no parent.
  GameObject& spawn(const Prefab& prefab, const glm::vec3& position, const glm::quat& rotation,
                    GameObject* parent = nullptr);
  void destroy(GameObject& object);        // at the end of the frame
  void destroy(Component& component);      // at the end of the frame
  // First live object with this name, preferring an active one.
  GameObject* find(std::string_view name) const;
  std::vector<GameObject*> objects() const;      // every live object, scene order
  template <class T>
  std::vector<T*> find_all() const {
    std::vector<T*> out;
    for (auto& o : objects_) {
      if (o->pending_destroy_) continue;
      for (T* t : o->get_all<T>()) out.push_back(t);
    }
    return out;
  }
  // The same list, kept between calls and found again only after an object
  // or a component was made or destroyed: for what asks every frame (the
  // renderer). Valid until the next such change; walk it without making or
  // destroying anything.
  template <class T>
  class Each {
   public:
    using Items = std::vector<Component*>;
    struct Iterator {
      Items::const_iterator at;
      T* operator*() const { return static_cast<T*>(*at); }
      Iterator& operator++() {
        ++at;
        return *this;
      }
      bool operator==(const Iterator&) const = default;
    };
    explicit Each(const Items& items) : items_(&items) {}
    Iterator begin() const { return {items_->begin()}; }
    Iterator end() const { return {items_->end()}; }
    bool empty() const { return items_->empty(); }
    size_t size() const { return items_->size(); }

   private:
    const Items* items_;
  };
  template <class T>
  Each<T> all() const {
    return Each<T>(kept(typeid(T), [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; }));
  }
  template <class T>
  T* find_first() const {
    for (auto& o : objects_) {
      if (o->pending_destroy_) continue;
      if (T* t = o->get<T>()) return t;
    }
    return nullptr;
  }

  // Objects created between begin_batch and end_batch wake together at the
  // end, so builders can wire fields before any awake() runs.
  void begin_batch();
  void end_batch();

  // --- frame loop ---
  void step(float dt);
  float delta_time() const { return delta_time_; }
  double time() const { return time_; }
  long long frame() const { return frame_; }

  Pointer& pointer() { return pointer_; }
  Keyboard& keyboard() { return keyboard_; }
  Random& random() { return random_; }
  Store& store() { return *store_; }
  void set_store(std::unique_ptr<Store> store);
  // Settings outlive a wipe of the progress store.
  Store& settings() { return *settings_; }
  const Store& settings() const { return *settings_; }
  void set_settings(std::unique_ptr<Store> settings);
  // Sound cues and vibrations (platform/audio/audio.h).
  Audio& audio() { return audio_; }
  // Full screen or a window (platform/core/display.h). The window or the page
  // sets its own while it runs; set_display(nullptr) puts back one that cannot switch.
  Display& display() { return *display_; }
  void set_display(std::unique_ptr<Display> display);
  glm::ivec2 screen_size() const { return screen_size_; }
  void set_screen_size(glm::ivec2 size) { screen_size_ = size; }
  // Pixel ratio, safe area and motion preference (platform/core/screen_traits.h).
  const ScreenTraits& screen_traits() const { return screen_traits_; }
  void set_screen_traits(const ScreenTraits& traits) { screen_traits_ = traits; }

  // --- scenes ---
  void set_build_list(std::vector<SceneDef> scenes);
  void add_extra_scene(SceneDef scene);
  // Loads at the end of the current frame, replacing the active scene.
  void load_scene(int build_index);
  bool load_scene(std::string_view name);
  // Replaces the active scene at once (start-up, tests). Not during a frame.
  void load_scene_now(int build_index);
  bool load_scene_now(std::string_view name);
  int active_scene_index() const { return active_index_; }
  const std::string& active_scene_name() const { return active_name_; }
  int scene_count() const { return static_cast<int>(build_list_.size()); }
  // The build index the active scene stands at: its own, or for an extra
  // scene that of the scene it plays as; -1 for any other extra scene.
  int active_place_in_build_list() const;
  const std::vector<SceneDef>& build_list() const { return build_list_; }
  const std::vector<SceneDef>& extra_scenes() const { return extras_; }
  bool scene_load_pending() const { return pending_load_.has_value(); }
  const SceneDef* pending_scene() const { return pending_load_ ? &*pending_load_ : nullptr; }
  // Counts completed loads; lets waiting code notice a reload of the same index.
  long long scenes_loaded() const { return scenes_loaded_; }
  // While `ready` says no for the scene asked for, its load waits (frame after
  // frame, the old scene playing on) and goes ahead at the first end of a
  // frame where it says yes: the web page's levels arrive after its first frame.
  void hold_loads_until(Callback<bool(const SceneDef&)> ready) { load_ready_ = std::move(ready); }

  // --- services ---
  template <class S>
  S& service() {
    auto key = std::type_index(typeid(S));
    auto it = service_index_.find(key);
    if (it != service_index_.end()) return static_cast<S&>(*services_[it->second]);
    services_.push_back(std::make_unique<S>());
    service_index_[key] = services_.size() - 1;
    return static_cast<S&>(*services_.back());
  }
  template <class S>
  S* find_service() const {
    auto it = service_index_.find(std::type_index(typeid(S)));
    return it == service_index_.end() ? nullptr : static_cast<S*>(services_[it->second].get());
  }

  // --- timed sequences (Component::start_coroutine) ---
  void schedule(Component& owner, Task task);
  size_t running_sequences() const { return tasks_.size(); }

 private:
  friend class GameObject;
  friend class Component;
  friend struct WaitSeconds;

  void wake(GameObject& object);
  void wake_component(Component& c);
  bool check_wiring(Component& c);
  void refresh_enabled(GameObject& object);
  void refresh_component(Component& c, bool should_be_enabled);
  void run_phase(Phase phase, float dt);
  void resume_sequences();
  void flush_destroys();
  void unload_all();
  void perform_load(const SceneDef& def, int index);
  void run_pending_load();
  void free_object(GameObject& object);
  static void end_enabled(Component& c);
  static void end_awoken(Component& c);
  void drop_sequences_of_ending_owners();

  struct Sequence {
    Task::Handle handle;
    Ref<Component> owner;
  };

  // Objects or components made or destroyed: the kept lists are found again.
  void layout_changed() { ++layout_; }
  struct Kept {
    uint64_t layout = ~uint64_t{0};
    std::vector<Component*> items;
  };
  // The live components `is` picks, kept by kind.
  const std::vector<Component*>& kept(const std::type_info& kind, bool (*is)(const Component&)) const;

  std::vector<std::unique_ptr<GameObject>> objects_;
  uint64_t layout_ = 0;
  mutable std::map<std::type_index, Kept> kept_;
  std::vector<GameObject*> batch_;
  int batch_depth_ = 0;
  uint64_t next_order_ = 0;
  bool destroys_pending_ = false;

  std::vector<Sequence> tasks_;
  std::vector<std::unique_ptr<Service>> services_;
  std::map<std::type_index, size_t> service_index_;

  float delta_time_ = 0.0f;
  double time_ = 0.0;
  long long frame_ = 0;

  Pointer pointer_;
  Keyboard keyboard_;
  Random random_;
  std::unique_ptr<Store> store_;
  std::unique_ptr<Store> settings_;
  Audio audio_;
  std::unique_ptr<Display> display_ = std::make_unique<Display>();
  glm::ivec2 screen_size_;
  ScreenTraits screen_traits_;

  std::vector<SceneDef> build_list_;
  std::vector<SceneDef> extras_;
  // A copy: the lists may change before the load happens at the end of the frame.
  std::optional<SceneDef> pending_load_;
  int pending_index_ = -1;
  Callback<bool(const SceneDef&)> load_ready_;
  int active_index_ = -1;
  std::string active_name_;
  long long scenes_loaded_ = 0;
};

}  // namespace engine
