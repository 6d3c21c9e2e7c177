// Bots that play the game the way a player does: they look only at what is on
// the screen (visible objects, their screen points, labels, colours) and act
// only through the pointer. A bot is a coroutine resumed once per frame; every
// wait names the step it waits for, and a step that does not happen within
// the time limit (game time) fails the run with that name.
#pragma once

#include <glm/vec2.hpp>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/base/callback.h"
#include "platform/core/coroutine_compat.h"
#include "platform/core/engine.h"

namespace bankday {

class BotTask {
 public:
  struct promise_type {
    engine::Callback<bool()> ready;  // resume once this holds
    std::string step;             // what the bot waits for, for the failure message
    double deadline = 0.0;        // game time by which ready must hold
    BotTask get_return_object() { return BotTask(coro_handle::from_promise(*this)); }
    engine::coro::suspend_always initial_suspend() noexcept { return {}; }
    engine::coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  using coro_handle = engine::coro::coroutine_handle<promise_type>;

  BotTask() = default;
  explicit BotTask(coro_handle h) : handle_(h) {}
  BotTask(BotTask&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  BotTask& operator=(BotTask&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  ~BotTask() {
    if (handle_) handle_.destroy();
  }
  coro_handle handle() const { return handle_; }

 private:
  coro_handle handle_;
};

class BotContext;

// co_await until a condition holds (checked once per frame, before the step).
struct Until {
  BotContext& context;
  engine::Callback<bool()> ready;
  std::string step;
  bool await_ready() const { return false; }
  void await_suspend(BotTask::coro_handle h);
  void await_resume() const {}
};

class BotContext {
 public:
  BotContext(engine::Engine& engine, double step_limit_seconds) : engine_(engine), limit_(step_limit_seconds) {}
  engine::Engine& engine() const { return engine_; }
  double step_limit() const { return limit_; }

  // --- waiting ---
  Until until(engine::Callback<bool()> ready, std::string step) { return Until{*this, std::move(ready), std::move(step)}; }
  Until frames(int count, std::string step = "a frame");
  // Until the named object is gone from view, or `count` frames have passed.
  Until gone_or_frames(std::string name, int count, std::string step);
  Until seconds(double s, std::string step = "time to pass");
  Until visible(const std::string& name) {
    return until([this, name] { return is_visible(name); }, "'" + name + "' to be visible");
  }
  // Until the named object is visible and on the screen; its screen point goes to `at`.
  Until on_screen(const std::string& name, std::optional<glm::vec2>& at);

  // --- looking ---
  engine::GameObject* find_visible(const std::string& name) const;
  // The first visible object of that name under `root` (at any depth).
  engine::GameObject* find_visible_under(const engine::GameObject& root, const std::string& name) const;
  bool is_visible(const std::string& name) const { return find_visible(name) != nullptr; }
  // The component T of the visible object of that name, or null.
  template <class T>
  const T* visible_component(const std::string& name) const {
    const engine::GameObject* o = find_visible(name);
    return o ? o->get<T>() : nullptr;
  }
  std::vector<engine::GameObject*> visible_matching(const std::string& glob) const;
  std::optional<glm::vec2> screen_of(const engine::GameObject& object) const;
  std::string text_of(const std::string& name) const;

  // --- acting: each pushes one pointer event now and waits one frame, so
  // `co_await ctx.press(p); co_await ctx.release(p);` is a tap ---
  Until press(glm::vec2 p);
  Until move(glm::vec2 p);
  Until release(glm::vec2 p);
  // Waits until the object has been on the screen for `after` seconds of
  // game time, then taps it: down one frame, up the next; resumes the frame
  // after.
  // A clumsy hand taps it twice (a control); `once` keeps it to one tap (a
  // keypad key, where a second tap would type again).
  Until tap_when_visible(std::string name, std::string step, double after = 0.0, bool once = false);
  // Plays `part` (a bot's piece used more than once) to its end, step by
  // step; a part that does not end within the time limit fails as `step`.
  Until run(BotTask part, std::string step);
  // The end of every paying level: once the next-level panel shows, lets the
  // money count up, then taps NEXT.
  Until move_on_from_panel();

  // --- a clumsy hand: a hurried first-timer's, the same goals ---
  // Off target by up to kMiss px on every press, move and release, a second
  // tap on every control, flicks for strokes, fumbles where a bot asks; all
  // drawn from its own seeded source, so a seed replays the same hand.
  static constexpr float kMiss = 8.0f;
  void set_clumsy(uint64_t seed);
  bool clumsy() const { return clumsy_; }
  // Moves a stroke takes: `steady` for a careful hand, a flick of 3 to 6 when clumsy.
  int stroke_steps(int steady);
  // True `chance` of the time when clumsy, never for a careful hand.
  bool fumble(double chance);
  // A number in [lo, hi) from the hand's source.
  double draw(double lo, double hi);
  // Between a press and its release: nothing else may touch the pointer.
  bool gesture_open() const { return gesture_open_; }

  // --- ending: for a level that stops at its final state and loads no other
  // scene, its bot says so once that state shows ---
  void level_stops_here() { level_stopped_ = true; }
  bool level_stopped() const { return level_stopped_; }
  void clear_level_stopped() { level_stopped_ = false; }

 private:
  engine::Engine& engine_;
  double limit_;
  bool level_stopped_ = false;
  bool clumsy_ = false;
  bool gesture_open_ = false;
  std::mt19937_64 hand_;
  glm::vec2 off_target(glm::vec2 p);
};

}  // namespace bankday
