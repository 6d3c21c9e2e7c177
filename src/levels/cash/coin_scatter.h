// A trigger volume that throws poured or sucked coins sideways as they pass,
// so a vacuum's load spreads over the chamber floor and over the plate it is
// poured onto instead of falling as one column. Only coins marked by
// `CollectedItem` as in the vacuum (or, with `poured_only`, poured out of it)
// are touched; heaps on the table are left alone.
#pragma once

#include "platform/core/component.h"

class CoinScatter : public engine::Component {
 public:
  bool poured_only = false;
  float min_speed = 0.4f;  // sideways speed given, world units per second
  float max_speed = 1.0f;

 protected:
  void on_trigger_enter(engine::Collider& other) override;
};
