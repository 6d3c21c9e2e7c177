// Timed sequences as C++20 coroutines.
//
//   engine::Task Wobble() { show(); co_await engine::wait_seconds(1.5); hide(); }
//   start_coroutine(Wobble());   // from a Component
//
// A sequence runs at once up to its first wait; it resumes between frames once
// the game time has reached the wait's end (a wait of 0 s resumes on the next
// frame). It belongs to the component that started it: when that component's
// object is destroyed or its scene unloaded the sequence is dropped without
// resuming. Nothing else cancels it.
#pragma once

#include <exception>
#include <utility>

#include "platform/core/coroutine_compat.h"

namespace engine {

class Task {
 public:
  struct promise_type {
    double resume_at = 0.0;
    long long scheduled_frame = 0;
    Task get_return_object() { return Task(coro::coroutine_handle<promise_type>::from_promise(*this)); }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  using Handle = coro::coroutine_handle<promise_type>;

  Task() = default;
  explicit Task(Handle h) : handle_(h) {}
  Task(Task&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Task& operator=(Task&& other) noexcept {
    if (this != &other) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;
  ~Task() {
    if (handle_) handle_.destroy();
  }

  // Hands the coroutine frame over to the scheduler.
  Handle release() { return std::exchange(handle_, {}); }

 private:
  Handle handle_;
};

// Awaitable: suspends the sequence for a number of seconds of game time.
struct WaitSeconds {
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Task::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

inline WaitSeconds wait_seconds(double seconds) { return WaitSeconds{seconds}; }

}  // namespace engine
