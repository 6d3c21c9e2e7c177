// Lets a control hide a piece of UI: the "Dismiss" operation deactivates the
// object it sits on (the start card goes away once play begins).
#pragma once

#include "platform/core/component.h"
#include "platform/core/game_object.h"

class Dismissable : public engine::Component {
 public:
  Dismissable() {
    bind("Dismiss", [this] { game_object().set_active(false); });
  }
};
