// The tracker of one signing area: one flag per check point, set when the
// point is crossed while a pen is drawing, or tapped. The owner of the canvas
// judges the flags at every pen-up (all set: a signature). Enabling starts
// with every flag false; disabling forgets them and stops listening, so
// hiding the signing area between two signatures gives the next a fresh start.
#pragma once

#include <vector>

#include "components/check_point.h"
#include "platform/core/ref.h"

namespace Tollbrook {

class SampleSignController : public engine::Component {
 public:
  std::vector<bool> checkedList;
  std::vector<engine::Ref<CheckPointController>> checkPoints;

  // Every flag set; an empty list counts as signed.
  bool all_checked() const;
  // Every flag back to false (a rejected signature).
  void reset_flags();

  std::string type_name() const override { return "SampleSignController"; }

 protected:
  void on_enable() override;
  void on_disable() override;

 private:
  void SignController_CheckPoint(engine::Object* sender, const CheckPointEventArgs& e);

  std::vector<engine::Connection> connections_;
};

}  // namespace Tollbrook
