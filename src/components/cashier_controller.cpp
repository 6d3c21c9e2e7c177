/*
 * Makes the station's handlers callable by name, so the tube's animation can trigger them. Arrival
 * at the cashier shows the check, if one is set; arrival at the customer raises an event.
 */
#include "components/cashier_controller.h"

namespace Tollbrook {


CashierController::CashierController() {
  bind("OnTubeReachedToCashier", [this] { OnTubeReachedToCashier(); });
  bind("OnTubeReachedToCustomer", [this] { OnTubeReachedToCustomer(); });
  bind("CheckStopped", [this] { CheckStopped(); });
}

void CashierController::awake() { engine::set_instance(engine(), this); }

void CashierController::OnTubeReachedToCashier() {
  if (engine::GameObject* shown = check.get()) shown->set_active(true);
}

void CashierController::OnTubeReachedToCustomer() { TubeReachedCustomer.raise(this, {}); }

}  // namespace Tollbrook
