// A stored call: what the engine keeps to call back later (event handlers,
// a tween's end, a scene's builder, a bound operation). It holds any
// callable, as std::function does, but a copy shares the one callable (a
// count of holders) instead of cloning it, and it answers no questions about
// the callable's type. So each kind of callable costs a call and a release,
// not std::function's copy, type and target code with its type's name; the
// web build pays for every byte of that. Copies share state: a handler with
// state of its own, copied while it runs (Event::raise), keeps what it does.
// Single-threaded, as the engine is. Calling an empty one stops the program.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdlib>
#include <new>
#include <type_traits>
#include <utility>

namespace engine {

template <class Signature>
class Callback;

template <class R, class... Args>
class Callback<R(Args...)> {
 public:
  Callback() = default;
  Callback(std::nullptr_t) {}  // NOLINT(google-explicit-constructor): as std::function
  template <class F>
    requires(!std::same_as<std::remove_cvref_t<F>, Callback> && std::is_invocable_r_v<R, std::decay_t<F>&, Args...>)
  Callback(F&& f) {  // NOLINT(google-explicit-constructor): a lambda passes for a callback, as for std::function
    using Stored = std::decay_t<F>;
    using Given = std::remove_cvref_t<F>;  // a function itself is never null; a pointer to one may be
    if constexpr (std::is_pointer_v<Given> || std::is_member_pointer_v<Given>) {
      if (f == nullptr) return;
    }
    box_ = new Held<Stored>(std::forward<F>(f));
  }
  Callback(const Callback& other) noexcept : box_(other.box_) {
    if (box_) ++box_->holders;
  }
  Callback(Callback&& other) noexcept : box_(std::exchange(other.box_, nullptr)) {}
  Callback& operator=(const Callback& other) noexcept {
    Callback(other).swap(*this);
    return *this;
  }
  Callback& operator=(Callback&& other) noexcept {
    Callback(std::move(other)).swap(*this);
    return *this;
  }
  Callback& operator=(std::nullptr_t) noexcept {
    Callback().swap(*this);
    return *this;
  }
  ~Callback() {
    if (box_ && --box_->holders == 0) box_->release(box_);
  }

  explicit operator bool() const noexcept { return box_ != nullptr; }
  friend bool operator==(const Callback& callback, std::nullptr_t) noexcept { return !callback; }

  R operator()(Args... args) const {
    if (!box_) std::abort();
    return box_->call(box_, std::forward<Args>(args)...);
  }

  void swap(Callback& other) noexcept { std::swap(box_, other.box_); }

 private:
  struct Box {
    R (*call)(Box*, Args...);
    void (*release)(Box*);
    int holders = 1;
  };
  template <class F>
  struct Held : Box {
    template <class G>
    explicit Held(G&& g) : Box{&invoke, &destroy}, f(std::forward<G>(g)) {}
    static R invoke(Box* box, Args... args) {
      return static_cast<R>(static_cast<Held*>(box)->f(std::forward<Args>(args)...));
    }
    static void destroy(Box* box) { delete static_cast<Held*>(box); }
    F f;
  };
  Box* box_ = nullptr;
};

}  // namespace engine
