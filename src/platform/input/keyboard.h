// The keys the game itself answers (a desktop player's keyboard): Enter and
// Space press the control a player would press next, digits and Backspace
// work a keypad, the arrows turn what is chosen. A backend (SDL, the browser)
// or a recording pushes keys; once per frame sample() takes the first one
// waiting as this frame's key, so two keys typed within one frame act on two
// frames, in order, never lost. Whoever acts on the frame's key takes it, so
// one key press acts once. Window keys (full screen) never come here.
#pragma once

#include <deque>
#include <optional>
#include <string_view>

#include "platform/base/observers.h"

namespace engine {

enum class KeyCode { Enter, Space, Backspace, Left, Right, Up, Down, D0, D1, D2, D3, D4, D5, D6, D7, D8, D9 };

// The key of a digit 0..9.
constexpr KeyCode digit_key(int digit) { return static_cast<KeyCode>(static_cast<int>(KeyCode::D0) + digit); }
// The digit a key types, or none.
std::optional<int> key_digit(KeyCode key);
// One word per key ("enter", "space", "backspace", "left", "right", "up",
// "down", "0".."9"), as recordings write them; none for an unknown word.
std::string_view key_name(KeyCode key);
std::optional<KeyCode> key_from_name(std::string_view name);

class Keyboard {
 public:
  void push(KeyCode key) {
    queue_.push_back(key);
    observers_.tell(key);
  }
  // Called once at the start of every frame.
  void sample();

  // This frame's key, until someone takes it.
  std::optional<KeyCode> key() const { return key_; }
  // True, once, when this frame's key is `key`: the taker acts on it.
  bool take(KeyCode key);
  // True, once, when this frame's key is Enter or Space: both press the
  // control a player would press next.
  bool take_confirm() { return take(KeyCode::Enter) || take(KeyCode::Space); }
  // This frame's key when it is a digit (taken), or none.
  std::optional<int> take_digit();

  bool has_pending() const { return !queue_.empty(); }
  // Sees every pushed key as it comes (a recording of the run) while the
  // returned connection lives.
  [[nodiscard]] Connection observe(Observers<KeyCode>::Observer observer) { return observers_.observe(std::move(observer)); }
  void reset() {
    queue_.clear();
    key_.reset();
  }

 private:
  std::deque<KeyCode> queue_;
  Observers<KeyCode> observers_;
  std::optional<KeyCode> key_;
};

}  // namespace engine
