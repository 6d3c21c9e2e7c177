// Spreading a vacuum's coins, so a load lies over the chamber floor instead of
// in one column and fans out over the plate it is poured onto.
//
// CoinScatter is a trigger volume under the vacuum's mouth: a poured coin
// passing through it is thrown sideways once. ChamberStir sits on the point
// coins are drawn to: coins drawn in together all arrive at that one point, so
// on the frame each arrives (before the physics would stack them into a
// column) it sets the coin down at a random spot of the chamber's width.
#pragma once

#include <vector>

#include "platform/core/component.h"

class CoinScatter : public engine::Component {
 public:
  // Sideways speed given, world units per second: the mouth hangs a third of
  // a unit over the dish, so the throw must be quick to spread a load at all.
  float min_speed = 1.4f;
  float max_speed = 2.4f;

 protected:
  void on_trigger_enter(engine::Collider& other) override;
};

class ChamberStir : public engine::Component {
 public:
  float half_width = 0.3f;      // coins are set down within this of the point, on x and z
  float height_jitter = 0.08f;  // and this far above or below it

 protected:
  void update() override;

 private:
  std::vector<engine::Handle> seen_;  // coins already set down, while they stay in
};
