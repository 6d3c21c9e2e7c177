/*
 * Reports a pointer entering or pressing as one event with the point's id; without subscribers
 * nothing is raised.
 */
#include "components/check_point.h"

namespace Tollbrook {

void CheckPointController::on_pointer_enter() { report(false); }
void CheckPointController::on_pointer_down() { report(true); }

void CheckPointController::report(bool isClick) {
  if (CheckPoint.subscriber_count() == 0) return;
  CheckPoint.raise(this, CheckPointEventArgs(checkPointId, isClick));
}

}  // namespace Tollbrook
