#include "components/sample_sign_controller.h"

#include <algorithm>

#include "components/signature_pen.h"

namespace Tollbrook {

bool SampleSignController::all_checked() const {
  return std::all_of(checkedList.begin(), checkedList.end(), [](bool checked) { return checked; });
}

void SampleSignController::reset_flags() { std::fill(checkedList.begin(), checkedList.end(), false); }

void SampleSignController::on_enable() {
  for (const auto& point : checkPoints) {
    checkedList.push_back(false);
    if (CheckPointController* p = point.get()) {
      connections_.push_back(p->CheckPoint.subscribe(
          [this](engine::Object* sender, const CheckPointEventArgs& e) { SignController_CheckPoint(sender, e); }));
    }
  }
}

void SampleSignController::on_disable() {
  checkedList.clear();
  connections_.clear();  // each connection unsubscribes as it goes
}

void SampleSignController::SignController_CheckPoint(engine::Object*, const CheckPointEventArgs& e) {
  // A point whose id names no flag of this area is a scene mistake; it counts for nothing.
  if (e.id < 0 || static_cast<size_t>(e.id) >= checkedList.size()) return;
  for (const SignaturePen* pen : SignaturePen::live(engine())) {
    if (pen->mousePressed || e.isClick) checkedList[static_cast<size_t>(e.id)] = true;
  }
}

}  // namespace Tollbrook
