/*
 * Keeps a scene node's components, active flag and named operations. The constructor puts the
 * Transform first in the component list, and the destructor counts on that position. Activation
 * changes and attached components update the node before the engine is notified, so the engine
 * sees the new state.
 */
#include "platform/core/game_object.h"

#include "platform/base/log.h"
#include "platform/core/engine.h"

namespace engine {

// The Transform skips attach(), so adding it neither wakes it nor reports a layout change.
GameObject::GameObject(Engine& engine, std::string object_name) : name(std::move(object_name)), engine_(&engine) {
  auto t = std::make_unique<Transform>();
  t->type_name_ = detail::unqualified_type_name<Transform>();
  transform_ = t.get();
  t->owner_ = this;
  components_.push_back(std::move(t));
}

GameObject::~GameObject() {
  // Components go before the transform they may still look at.
  while (components_.size() > 1) components_.pop_back();
  components_.clear();
}

bool GameObject::active_in_hierarchy() const {
  for (const Transform* t = transform_; t; t = t->parent()) {
    if (!t->game_object().active_self_) return false;
  }
  return true;
}

void GameObject::set_active(bool active) {
  if (active_self_ == active) return;
  active_self_ = active;
  engine_->refresh_enabled(*this);
}

void GameObject::attach(std::unique_ptr<Component> component) {
  component->owner_ = this;
  // Taken before the move, which leaves the unique_ptr null.
  Component& c = *component;
  components_.push_back(std::move(component));
  engine_->layout_changed();
  engine_->wake_component(c);
}

bool GameObject::has_operation(std::string_view operation) const {
  for (auto& c : components_) {
    for (auto& op : c->operations()) {
      if (op.name == operation) return true;
    }
  }
  return false;
}

bool GameObject::call(std::string_view operation, const Value& arg) {
  for (auto& c : components_) {
    if (c->pending_destroy_) continue;
    for (auto& op : c->operations()) {
      if (op.name == operation) {
        if (!c->wired_) {
          Log::warning("'" + std::string(operation) + "' on '" + name + "' is not run: its " + c->type_name() +
                       " is not wired");
          // The first match decides: a later component with the same operation is not tried.
          return false;
        }
        auto fn = op.call;  // the call may add operations or components
        fn(arg);
        // Leaves both loops at once, since the call may have reallocated the lists they walk.
        return true;
      }
    }
  }
  Log::warning("No operation '" + std::string(operation) + "' on object '" + name + "'");
  return false;
}

std::string GameObject::path() const {
  std::string p = name;
  // Each pass prepends the slash, then the parent's name: "Child" becomes "/Child", then
  // "Parent/Child".
  for (const Transform* t = transform_->parent(); t; t = t->parent()) p.insert(0, "/").insert(0, t->game_object().name);
  return p;
}

// Null for other kinds of value, dead references and objects that are components.
GameObject* value_as_object(const Value& v) {
  Object* o = nullptr;
  if (auto* ref = std::get_if<Ref<Object>>(&v)) o = ref->get();
  if (auto* record = std::get_if<ObjectRecord>(&v)) o = record->object.get();
  return dynamic_cast<GameObject*>(o);
}

}  // namespace engine
