// The check signing desk (ATM and contract signing). When created it writes a
// check: a random customer name and a three-digit amount, shown on the check's
// two labels. It follows the canvas's pen-down and pen-up, and at every pen-up
// judges the signing area's check points: all crossed is a signature (the
// area is hidden through the tube station, verifiedCheck is raised); anything
// less clears the flags and the ink. Either way the stroke is answered,
// accepted or rejected, about the canvas.
#pragma once

#include <string>
#include <vector>

#include "components/sample_sign_controller.h"
#include "components/signature_pen.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/game_object.h"
#include "platform/core/instance_slot.h"
#include "platform/core/ref.h"
#include "platform/draw/drawing_canvas.h"
#include "platform/render/mesh_renderer.h"

namespace Tollbrook {

class DriveThruDrawer : public engine::Component, public SignaturePen {
 public:
  // This engine's DriveThruDrawer, registered in awake.
  static engine::Ref<DriveThruDrawer> Instance(const engine::Engine& game) { return engine::instance_of<DriveThruDrawer>(game); }
  static constexpr int kLowestAmount = 100;
  static constexpr int kHighestAmount = 999;

  engine::Ref<engine::GameObject> cashier;
  engine::Ref<engine::TextMesh> checkName;
  engine::Ref<engine::TextMesh> checkAmount;
  int clientBillAmount = 0;
  std::string clientBillName;
  std::vector<std::string> nameList;
  engine::Ref<engine::DrawingCanvas> drawable;
  engine::Ref<SampleSignController> currentSignController;
  bool verifiedCheck = false;

  void NewRound();
  void Check();

  std::string type_name() const override { return "DriveThruDrawer"; }

 protected:
  void awake() override;
  void start() override;

 private:
  engine::GameObject* signed_on() const;
  void DrawableMousePressed(engine::Object* sender, const engine::PenEventArgs& e);
  void DrawableMouseReleased(engine::Object* sender, const engine::PenEventArgs& e);

  engine::Connection pen_down_;
  engine::Connection pen_up_;
};

}  // namespace Tollbrook
