// The fixed end-of-level reward: what a completed level adds to the player's
// money and to the day. The store, the count-up and the panel's "+30" read it
// here, so the number shown is always the number stored.
#pragma once

#include <limits>

inline constexpr int kLevelReward = 30;
inline constexpr int kLevelDayStep = 1;

// a + b, held at the int range instead of wrapping (a store edited by hand can
// hold money near the limit).
constexpr int saturating_add(int a, int b) {
  if (b > 0 && a > std::numeric_limits<int>::max() - b) return std::numeric_limits<int>::max();
  if (b < 0 && a < std::numeric_limits<int>::min() - b) return std::numeric_limits<int>::min();
  return a + b;
}

// Money and day after one reward: paid whole, or not at all where either would
// pass the int range, so the two keep in step (money = 30 x (day - 1) on any
// run, at the top too).
struct Rewarded {
  int money, day;
};
constexpr Rewarded rewarded(int money, int day) {
  if (money > std::numeric_limits<int>::max() - kLevelReward || day > std::numeric_limits<int>::max() - kLevelDayStep) {
    return {money, day};
  }
  return {money + kLevelReward, day + kLevelDayStep};
}
