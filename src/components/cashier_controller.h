// The cashier's pneumatic tube station at the bank counter. It holds the
// check (or signing sheet) the tube brings to the cashier and turns the
// tube's animation events into calls: at the cashier the check is shown; back
// at the customer the drive-through car is sent on (TubeReachedCustomer).
// The station registers in its engine's Instance as soon as its object wakes, so a
// level may point `check` at its signing area in its own first frame.
#pragma once

#include <glm/vec3.hpp>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/game_object.h"
#include "platform/core/instance_slot.h"
#include "platform/core/ref.h"

namespace Tollbrook {

class CashierController : public engine::Component {
 public:
  // This engine's CashierController, registered in awake.
  static engine::Ref<CashierController> Instance(const engine::Engine& game) { return engine::instance_of<CashierController>(game); }

  engine::Ref<engine::GameObject> check;
  // Raised by OnTubeReachedToCustomer; the drive-through level listens and
  // sends its car on. With no listener the arrival changes nothing.
  engine::Event<engine::EventArgs> TubeReachedCustomer;

  CashierController();

  void OnTubeReachedToCashier();
  void OnTubeReachedToCustomer();
  void CheckStopped() {}

  std::string type_name() const override { return "CashierController"; }

 protected:
  void awake() override;

 private:
  std::vector<glm::vec3> curvePoints;
};

}  // namespace Tollbrook
