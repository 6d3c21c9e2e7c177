// GameObject: a named node of the scene with a Transform, a tag, a layer, an
// active flag and components. Objects are created and destroyed through the
// Engine, which owns them; code outside holds them through Ref<GameObject>.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/transform.h"

namespace engine {

class GameObject final : public Object {
 public:
  std::string name;
  std::string tag = "Untagged";
  int layer = 0;

  Engine& engine() const { return *engine_; }
  Transform& transform() const { return *transform_; }

  bool active_self() const { return active_self_; }
  bool active_in_hierarchy() const;
  void set_active(bool active);
  bool pending_destroy() const { return pending_destroy_; }
  // Creation order: objects made earlier come first in the scene order.
  uint64_t scene_order() const { return order_; }

  template <class T, class... A>
  T& add(A&&... args) {
    auto owned = std::make_unique<T>(std::forward<A>(args)...);
    owned->type_name_ = detail::unqualified_type_name<T>();
    T& ref = *owned;
    attach(std::move(owned));
    return ref;
  }

  template <class T>
  T* get() const {
    for (auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->pending_destroy_) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> get_all() const {
    std::vector<T*> out;
    for (auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->pending_destroy_) out.push_back(t);
    }
    return out;
  }
  // This object, then its descendants depth-first (inactive ones included).
  template <class T>
  T* get_in_children() const;
  template <class T>
  std::vector<T*> get_all_in_children() const;
  // This object, then its ancestors.
  template <class T>
  T* get_in_parent() const;

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Calls the operation bound under this name by the first component that has
  // it. An unknown name writes a warning line and returns false.
  bool call(std::string_view operation, const Value& arg = {});
  bool has_operation(std::string_view operation) const;

  // "Parent/Child/Name" from the scene root.
  std::string path() const;

  explicit GameObject(Engine& engine, std::string object_name);
  ~GameObject() override;

 private:
  friend class Engine;
  friend class Component;
  void attach(std::unique_ptr<Component> component);

  Engine* engine_;
  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
  bool active_self_ = true;
  bool pending_destroy_ = false;
  uint64_t order_ = 0;  // creation order: the scene order of updates
};

template <class T>
T* GameObject::get_in_children() const {
  if (T* t = get<T>()) return t;
  for (Transform* child : transform_->children()) {
    if (T* t = child->game_object().get_in_children<T>()) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::get_all_in_children() const {
  std::vector<T*> out = get_all<T>();
  for (Transform* child : transform_->children()) {
    auto more = child->game_object().get_all_in_children<T>();
    out.insert(out.end(), more.begin(), more.end());
  }
  return out;
}

template <class T>
T* GameObject::get_in_parent() const {
  for (const GameObject* o = this; o; o = o->transform().parent() ? &o->transform().parent()->game_object() : nullptr) {
    if (T* t = o->get<T>()) return t;
  }
  return nullptr;
}

}  // namespace engine
