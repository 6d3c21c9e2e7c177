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
//
// A sequence may wait for another: `co_await Fade();` runs Fade at once up to
// its first wait, and the awaiting sequence goes on when Fade has finished.
// The awaited sequence belongs to the awaiting one and ends with it.
//
// A Task does nothing until it is started or awaited, so dropping one is a
// mistake: the type is [[nodiscard]] and the build makes that an error.
#pragma once

#include <exception>
#include <utility>

#include "platform/core/coroutine_compat.h"

namespace engine {

class Engine;

class [[nodiscard]] Task {
 public:
  struct promise_type;
  using Handle = coro::coroutine_handle<promise_type>;

  struct promise_type {
    // The outermost sequence of a chain of awaits (the one the engine runs)
    // keeps the chain's state; each awaited sequence points at it.
    promise_type* root = this;
    Engine* engine = nullptr;       // root: the engine that runs it
    double resume_at = 0.0;         // root: when the chain's current wait ends
    long long scheduled_frame = 0;  // root: the frame that wait began in
    Handle waiting;                 // root: the sequence suspended in that wait
    Handle continuation;            // the sequence awaiting this one, if any

    Task get_return_object() { return Task(Handle::from_promise(*this)); }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };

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

  // Resumes a chain of awaits (given its outermost sequence) where it waits,
  // then each awaiting sequence whose awaited one has just finished.
  static void resume_waiting(Handle root) {
    Handle h = root.promise().waiting;
    h.resume();
    while (h.done() && h.promise().continuation) {
      h = h.promise().continuation;
      h.resume();  // frees the finished one, at the end of its co_await
    }
  }

  // Awaiting a sequence from another (see Awaiter below).
  struct Awaiter;
  Awaiter operator co_await() &&;

 private:
  Handle handle_;
};

// The awaiter holds the awaited frame in the awaiting one's frame, so it is
// freed when the awaiting one resumes or is dropped.
struct Task::Awaiter {
  Task task;
  bool await_ready() const noexcept { return !task.handle_ || task.handle_.done(); }
  // Runs it now, up to its first wait; one without a wait lets the awaiting
  // one go straight on.
  bool await_suspend(Handle awaiting) {
    promise_type& p = task.handle_.promise();
    p.root = awaiting.promise().root;
    p.continuation = awaiting;
    task.handle_.resume();
    return !task.handle_.done();
  }
  void await_resume() const noexcept {}
};

inline Task::Awaiter Task::operator co_await() && { return Awaiter{std::move(*this)}; }

// Awaitable: suspends the sequence for a number of seconds of game time.
struct WaitSeconds {
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Task::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

inline WaitSeconds wait_seconds(double seconds) { return WaitSeconds{seconds}; }

}  // namespace engine
