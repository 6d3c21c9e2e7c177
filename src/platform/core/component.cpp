/*
 * Reaches the engine through owner_, so transform(), engine() and start_coroutine() need a
 * component that already sits on an object, while binding operations and switching enabled work
 * before that.
 */
#include "platform/core/component.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const { return owner_->transform(); }
Engine& Component::engine() const { return owner_->engine(); }

void Component::set_enabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Before awake() the flag is only stored; wake_component reads it right after.
  if (owner_ && awoken_) owner_->engine().refresh_component(*this, is_active_and_enabled());
}

bool Component::is_active_and_enabled() const {
  return wired_ && enabled_ && !pending_destroy_ && owner_ && owner_->active_in_hierarchy();
}

void Component::start_coroutine(Task task) { owner_->engine().schedule(*this, std::move(task)); }

void Component::bind(std::string name, Callback<void()> op) {
  operations_.push_back({std::move(name), [op = std::move(op)](const Value&) { op(); }});
}

void Component::bind_with_arg(std::string name, Callback<void(const Value&)> op) {
  operations_.push_back({std::move(name), std::move(op)});
}

void WaitSeconds::await_suspend(Task::Handle h) const noexcept {
  Task::promise_type& root = *h.promise().root;
  const Engine& e = *root.engine;
  // The deadline goes on the root promise, the one resume_sequences checks: 1.5 seconds asked at
  // time 10 gives 11.5.
  root.resume_at = e.time() + seconds;
  root.scheduled_frame = e.frame();
  root.waiting = h;
}

}  // namespace engine
