// Component: a piece of behaviour or data on a GameObject, with the lifecycle
// the game expects:
//   awake()     once, when its object is first active in the hierarchy
//   on_enable() / on_disable()  when it becomes (in)active and enabled
//   start()     once, before its first update, on the frame after it woke
//   update()    every frame while active and enabled
//   on_destroy() when it or its object is destroyed (end of frame) or its scene unloads
// It can also bind public operations by name, for controls, animation events
// and tween completions, and start timed sequences that it owns.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/base/callback.h"
#include "platform/core/ref.h"
#include "platform/core/required_fields.h"
#include "platform/core/task.h"
#include "platform/core/value.h"

namespace engine {

namespace detail {
// The class name of T without its namespaces or enclosing function
// ("SortItem" for scenes::SortItem), cut at compile time from the compiler's
// own spelling of this function's name: no run-time type names and no
// demangler in the program.
template <class T>
constexpr std::string_view unqualified_type_name() {
  constexpr std::string_view signature = __PRETTY_FUNCTION__;  // "... [with T = ns::Name; ...]" or "... [T = ns::Name]"
  constexpr size_t start = signature.find("T = ") + 4;
  constexpr std::string_view full = signature.substr(start, signature.find_first_of(";]", start) - start);
  // Template arguments at the end ("Holder<ns::Thing>") are not part of the name.
  size_t end = full.size();
  if (end > 0 && full[end - 1] == '>') {
    int depth = 0;
    while (end > 0) {
      const char c = full[--end];
      if (c == '>') ++depth;
      if (c == '<' && --depth == 0) break;
    }
  }
  const std::string_view name = full.substr(0, end);
  const size_t colon = name.rfind("::");
  return colon == std::string_view::npos ? name : name.substr(colon + 2);
}
}  // namespace detail

class GameObject;
class Transform;
class Engine;
class Collider;

class Component : public Object {
 public:
  ~Component() override;

  GameObject& game_object() const { return *owner_; }
  Transform& transform() const;
  Engine& engine() const;

  bool enabled() const { return enabled_; }
  // False once it woke with a required field unset (platform/core/required_fields.h).
  bool wired() const { return wired_; }
  void set_enabled(bool enabled);
  bool is_active_and_enabled() const;

  // The class name as the game spells it ("SortItem", "CheckPoint"): the
  // class it was added as, unless a component names itself.
  virtual std::string type_name() const { return std::string(type_name_); }

  struct Operation {
    std::string name;
    Callback<void(const Value&)> call;
  };
  const std::vector<Operation>& operations() const { return operations_; }

  // Starts a timed sequence owned by this component; it runs up to its first wait now.
  void start_coroutine(Task task);

  // Physics and pointer callbacks; the physics facility raises them.
  virtual void on_trigger_enter(Collider&) {}
  virtual void on_trigger_exit(Collider&) {}
  virtual void on_pointer_enter() {}
  virtual void on_pointer_down() {}

 protected:
  Component() = default;

  // The fields its scene must wire; checked as it wakes.
  virtual void required(RequiredFields&) const {}
  virtual void awake() {}
  virtual void on_enable() {}
  virtual void start() {}
  virtual void update() {}
  virtual void on_disable() {}
  virtual void on_destroy() {}

  void bind(std::string name, Callback<void()> op);
  void bind_with_arg(std::string name, Callback<void(const Value&)> op);

 private:
  friend class GameObject;
  friend class Engine;
  GameObject* owner_ = nullptr;
  std::string_view type_name_;  // set by GameObject when it adds the component
  std::vector<Operation> operations_;
  bool enabled_ = true;
  bool awoken_ = false;
  bool wired_ = true;
  bool started_ = false;
  bool live_enabled_ = false;  // on_enable has been delivered and on_disable not yet
  bool pending_destroy_ = false;
};

}  // namespace engine
