// Signature check points: small invisible colliders laid along a signing
// line. Each reports when the finger moves onto it or presses on it; the
// tracker of its signing area (SampleSignController) turns the reports into
// one flag per point.
#pragma once

#include "platform/core/component.h"
#include "platform/core/event.h"

namespace Tollbrook {

struct CheckPointEventArgs : engine::EventArgs {
  CheckPointEventArgs(int vId, bool vIsClick) : id(vId), isClick(vIsClick) {}
  const int id;
  const bool isClick;  // pressed on the point, rather than moved onto it
};

class CheckPointController : public engine::Component {
 public:
  int checkPointId = 0;
  engine::Event<CheckPointEventArgs> CheckPoint;

  std::string type_name() const override { return "CheckPointController"; }

 protected:
  void on_pointer_enter() override;
  void on_pointer_down() override;

 private:
  void report(bool isClick);
};

}  // namespace Tollbrook
