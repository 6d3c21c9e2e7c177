/*
 * Turns key codes into digits and words and back, and gives the game one queued key per frame.
 * sample() moves the front of the queue into key_, which the take methods empty.
 */
#include "platform/input/keyboard.h"

#include <array>

namespace engine {
namespace {

// Indexed by KeyCode's value, so the order must match the enum: "right" stands at 4, as
// KeyCode::Right does.
constexpr std::array<std::string_view, 17> kNames{"enter", "space", "backspace", "left", "right", "up",
                                                  "down",  "0",     "1",         "2",    "3",     "4",
                                                  "5",     "6",     "7",         "8",    "9"};

}  // namespace

std::optional<int> key_digit(KeyCode key) {
  const int n = static_cast<int>(key) - static_cast<int>(KeyCode::D0);
  if (n < 0 || n > 9) return std::nullopt;
  return n;
}

std::string_view key_name(KeyCode key) { return kNames[static_cast<size_t>(key)]; }

std::optional<KeyCode> key_from_name(std::string_view name) {
  for (size_t i = 0; i < kNames.size(); ++i) {
    if (kNames[i] == name) return static_cast<KeyCode>(i);
  }
  return std::nullopt;
}

void Keyboard::sample() {
  // Cleared even when nothing waits, so an untaken key lasts one frame.
  key_.reset();
  if (queue_.empty()) return;
  key_ = queue_.front();
  queue_.pop_front();
}

bool Keyboard::take(KeyCode key) {
  if (key_ != key) return false;
  key_.reset();
  return true;
}

std::optional<int> Keyboard::take_digit() {
  if (!key_) return std::nullopt;
  const std::optional<int> digit = key_digit(*key_);
  if (digit) key_.reset();
  return digit;
}

}  // namespace engine
