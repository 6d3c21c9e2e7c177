/*
 * Runs rounds of signing a check. NewRound() clears the canvas and draws a name and an amount;
 * start() then listens to the pen, and each pen-up leads to Check(), which accepts the signature
 * or wipes it for another try.
 */
#include "components/drive_thru_drawer.h"

#include "components/cashier_controller.h"
#include "platform/anim/animator.h"
#include "platform/core/answer.h"
#include "platform/base/log.h"
#include "platform/core/engine.h"

namespace Tollbrook {


void DriveThruDrawer::awake() {
  engine::set_instance(engine(), this);
  NewRound();
}

void DriveThruDrawer::NewRound() {
  verifiedCheck = false;
  if (auto* canvas = drawable.get()) canvas->clear();
  // Any name but the list's last; a list of one gives that one, an empty
  // list an empty name.
  const int names = static_cast<int>(nameList.size());
  // The upper bound is left out: three names draw from 0 and 1. For an empty list the pick is
  // never used as an index.
  const int pick = engine().random().range(0, names - 1);
  clientBillName = names > 0 ? nameList[static_cast<size_t>(pick)] : std::string();
  // The + 1 lets the highest amount itself come up.
  clientBillAmount = engine().random().range(kLowestAmount, kHighestAmount + 1);
  if (auto* label = checkName.get()) label->text = clientBillName;
  if (auto* label = checkAmount.get()) label->text = "$" + std::to_string(clientBillAmount);
}

void DriveThruDrawer::start() {
  if (auto* canvas = drawable.get()) {
    // The handlers capture this, so the connections are kept as members and end with the desk.
    pen_down_ = canvas->pen_down.subscribe(
        [this](engine::Object* sender, const engine::PenEventArgs& e) { DrawableMousePressed(sender, e); });
    pen_up_ = canvas->pen_up.subscribe(
        [this](engine::Object* sender, const engine::PenEventArgs& e) { DrawableMouseReleased(sender, e); });
  }
}

void DriveThruDrawer::DrawableMousePressed(engine::Object*, const engine::PenEventArgs&) { mousePressed = true; }

void DriveThruDrawer::DrawableMouseReleased(engine::Object*, const engine::PenEventArgs&) {
  mousePressed = false;
  Check();
}

engine::GameObject* DriveThruDrawer::signed_on() const {
  engine::DrawingCanvas* canvas = drawable.get();
  return canvas ? &canvas->game_object() : nullptr;
}

void DriveThruDrawer::Check() {
  SampleSignController* tracker = currentSignController.get();
  // Without a tracker there is nothing to judge, and any stroke counts as signed.
  if (!tracker || tracker->all_checked()) {
    if (engine::GameObject* who = cashier.get()) {
      if (auto* animator = who->get<engine::Animator>()) animator->set_trigger("HideCheck");
    }
    if (CashierController* station = CashierController::Instance(engine()).get()) {
      if (engine::GameObject* area = station->check.get()) area->set_active(false);
    }
    // Raised before the answer goes out, so whatever reacts to the answer already finds the check
    // verified.
    verifiedCheck = true;
    engine::Log::info("Correct Signature!");
    engine::answer(engine(), engine::Answer::accepted(signed_on()), this);
    return;
  }
  // Flags and ink go together, so crossed points do not add up over strokes: after four of five,
  // the next stroke starts again from none.
  tracker->reset_flags();
  if (auto* canvas = drawable.get()) canvas->clear();
  engine::answer(engine(), engine::Answer::rejected(signed_on()).still(), this);
}

}  // namespace Tollbrook
