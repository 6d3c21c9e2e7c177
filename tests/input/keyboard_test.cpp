// Keys: one a frame in the order typed, acted on once by whoever takes it,
// and one word each in recordings.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "platform/input/keyboard.h"

using engine::KeyCode;
using engine::Keyboard;

// Each sample() brings forward at most one queued key. Three keys over five frames fill the first
// three; the last two must be empty, so a key neither lingers nor repeats.
TEST(Keyboard, KeysTypedInOneFrameActOnFramesOfTheirOwnInOrder) {
  Keyboard keyboard;
  keyboard.sample();
  EXPECT_FALSE(keyboard.key()) << "nothing typed";
  keyboard.push(KeyCode::D4);
  keyboard.push(KeyCode::Backspace);
  keyboard.push(KeyCode::Enter);
  std::vector<KeyCode> seen;
  for (int frame = 0; frame < 5; ++frame) {
    keyboard.sample();
    if (keyboard.key()) seen.push_back(*keyboard.key());
  }
  EXPECT_EQ(seen, (std::vector<KeyCode>{KeyCode::D4, KeyCode::Backspace, KeyCode::Enter}));
  EXPECT_FALSE(keyboard.has_pending());
}

// The order of the takes matters: take_digit() runs first and must leave a key that is no digit in
// place for take_confirm(), which in turn leaves Backspace and Left for take(). Enter is gone
// after the first take_confirm(), so the second one and take() both fail. D0 must give an optional
// holding 0, which is not the same as no digit.
TEST(Keyboard, AKeyIsTakenOnceAndOnlyByWhatItIs) {
  struct Case {
    KeyCode typed;
    bool confirm;             // take_confirm() takes it
    std::optional<int> digit;  // take_digit() gives it
  } cases[] = {
      {KeyCode::Enter, true, {}}, {KeyCode::Space, true, {}}, {KeyCode::Backspace, false, {}},
      {KeyCode::Left, false, {}}, {KeyCode::D0, false, 0},    {KeyCode::D9, false, 9},
  };
  for (const Case& c : cases) {
    Keyboard keyboard;
    keyboard.push(c.typed);
    keyboard.sample();
    EXPECT_EQ(keyboard.take_digit(), c.digit) << engine::key_name(c.typed);
    if (c.digit) {
      EXPECT_FALSE(keyboard.key()) << "a digit taken is gone";
      continue;
    }
    EXPECT_EQ(keyboard.take_confirm(), c.confirm) << engine::key_name(c.typed);
    EXPECT_EQ(keyboard.take_confirm(), false) << "taken once: " << engine::key_name(c.typed);
    EXPECT_EQ(keyboard.take(c.typed), !c.confirm) << engine::key_name(c.typed);
    EXPECT_FALSE(keyboard.key());
  }
}

TEST(Keyboard, EveryKeyHasOneWordThatReadsBack) {
  // The loop relies on the key codes running without gaps from 0 to D9; a code placed after D9
  // would not be visited.
  for (int i = 0; i <= static_cast<int>(KeyCode::D9); ++i) {
    const KeyCode key = static_cast<KeyCode>(i);
    EXPECT_EQ(engine::key_from_name(engine::key_name(key)), key) << i;
  }
  EXPECT_EQ(engine::key_name(engine::digit_key(7)), "7");
  EXPECT_EQ(engine::key_digit(KeyCode::Up), std::nullopt);
  EXPECT_EQ(engine::key_from_name("f11"), std::nullopt);
  EXPECT_EQ(engine::key_from_name("Enter"), std::nullopt) << "words are exact";
}

// Watchers are called from push() itself, with no sample() needed.
TEST(Keyboard, EveryWatcherSeesEachPushedKeyUntilItsConnectionGoes) {
  Keyboard keyboard;
  std::vector<KeyCode> first, second;
  const engine::Connection keep = keyboard.observe([&](KeyCode k) { first.push_back(k); });
  // Held in an optional so that reset() can destroy the connection between the two pushes; the
  // second watcher therefore hears D1 but not Enter.
  std::optional<engine::Connection> brief = keyboard.observe([&](KeyCode k) { second.push_back(k); });
  keyboard.push(KeyCode::D1);
  brief.reset();
  keyboard.push(KeyCode::Enter);
  EXPECT_EQ(first, (std::vector<KeyCode>{KeyCode::D1, KeyCode::Enter}));
  EXPECT_EQ(second, (std::vector<KeyCode>{KeyCode::D1}));
}
