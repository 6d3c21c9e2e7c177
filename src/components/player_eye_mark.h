// Marks what a player must read or touch. The test build's player's-eye
// check looks at every marked object as the player sees it, on phones of
// every shape: text tall enough and facing the player, touch boxes a
// fingertip wide, on the screen, inside its safe area, and uncovered.
// The game itself never reads the mark.
#pragma once

#include "platform/core/component.h"

class PlayerEyeMark : public engine::Component {
 public:
  enum class Kind { Read, Touch };
  PlayerEyeMark() = default;
  explicit PlayerEyeMark(Kind k) : kind(k) {}
  Kind kind = Kind::Read;
  // A card that asks to be dealt with first (the start card, an end panel):
  // while it shows, marked things behind it are not in play.
  bool modal = false;
};
