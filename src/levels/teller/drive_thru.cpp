/*
 * Runs rounds in which a check is signed and its amount is then paid off in banknotes. NewRound
 * draws the amount and drives the car in, a finished pen stroke goes to Check, and a signed check
 * opens the cash phase through isSelectingCash. Each accepted tap launches a copy of a note, and
 * CashStopped subtracts its value on landing. currentAmount therefore changes at landings, while
 * in_flight_ holds what is still in the air. After an exact payment the station's tube event calls
 * PassCar, whose tween ends in the next NewRound.
 */
#include "levels/teller/drive_thru.h"

#include <algorithm>

#include "components/cashier_controller.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio.h"
#include "platform/base/log.h"
#include "platform/core/answer.h"
#include "platform/core/engine.h"
#include "platform/tween/tween.h"

namespace Tollbrook {

namespace {

// The minus follows the dollar sign: -2 reads "$-2".
std::string dollars(int amount) { return "$" + std::to_string(amount); }

// The marker is dereferenced unchecked, so whatever is passed here has to be set; the ones used
// are listed in required.
glm::vec3 where(const engine::Ref<engine::GameObject>& marker) { return marker->transform().position(); }

}  // namespace

DriveThruMgr::DriveThruMgr() : RewardingLevel(EndSequence::common(1.5), CountUpAt::Last) {
  // The tweens below name NewRound, CarStopped and CashStopped by these strings, so the two have
  // to match.
  bind("NewRound", [this] { NewRound(); });
  bind("CarStopped", [this] { CarStopped(); });
  bind("PassCar", [this] { PassCar(); });
  bind("Check", [this] { Check(); });
  bind_with_arg("CashStopped", [this](const engine::Value& v) { CashStopped(engine::value_as_object(v)); });
}

void DriveThruMgr::required(engine::RequiredFields& fields) const {
  RewardingLevel::required(fields);
  fields.ref("carStartPosition", carStartPosition);
  fields.ref("carStopPosition", carStopPosition);
  fields.ref("carEndPosition", carEndPosition);
  fields.ref("car", car);
  fields.ref("cashier", cashier);
  fields.ref("customerAnimator", customerAnimator);
  fields.ref("registerText", registerText);
  fields.ref("checkName", checkName);
  fields.ref("checkAmount", checkAmount);
  fields.ref("drawable", drawable);
  fields.ref("currentSignController", currentSignController);
  fields.ref("billParent", billParent);
  fields.ref("uiContent", uiContent);
  fields.ref("failed", failed);
  fields.ref("Npc", Npc);
  fields.refs("selectableCashControllers", selectableCashControllers);
}

void DriveThruMgr::awake() {
  RewardingLevel::awake();
  engine::set_instance(engine(), this);
}

void DriveThruMgr::level_start() {
  // Has to be taken before show_due writes the colour, or the text could not return to it after
  // overColour.
  due_colour_ = registerText->color;
  connections_.push_back(drawable->pen_down.subscribe(
      [this](engine::Object* s, const engine::PenEventArgs& e) { DrawableMousePressed(s, e); }));
  connections_.push_back(drawable->pen_up.subscribe(
      [this](engine::Object* s, const engine::PenEventArgs& e) { DrawableMouseReleased(s, e); }));
  for (const auto& note : selectableCashControllers) {
    connections_.push_back(note->CashClicked.subscribe(
        [this](engine::Object* s, const CashClickedEventArgs& e) { DriveThruMgr_CashClicked(s, e); }));
  }
  // The tube back at the driver sends the car on.
  if (CashierController* station = CashierController::Instance(engine()).get()) {
    connections_.push_back(station->TubeReachedCustomer.subscribe([this](engine::Object*, const engine::EventArgs&) { PassCar(); }));
  }
}

void DriveThruMgr::NewRound() {
  Npc->randomize();
  // Starts from 0, so the first round is 1 and the third equals kLastRound.
  ++roundIndex;
  // The upper end is left out, so the amount is 1 to 99 and no round starts already paid.
  currentAmount = engine().random().range(1, 100);
  clientBillAmount = currentAmount;
  in_flight_ = 0;  // the notes still in the air go with the tray below
  show_due();
  checkAmount->text = dollars(currentAmount);
  // The last name of the list is never drawn; a list of one name or none
  // leaves the name as it is rather than reading outside the list.
  if (nameList.size() >= 2) {
    const int pick = engine().random().range(0, static_cast<int>(nameList.size()) - 1);
    checkName->text = nameList[static_cast<size_t>(pick)];
  }
  car->transform().set_position(where(carStartPosition));
  drawable->clear();
  curvePoints.clear();
  curvePoints.push_back(where(carStartPosition));
  curvePoints.push_back(where(carStopPosition));
  for (engine::Transform* child : billParent->transform().children()) engine().destroy(child->game_object());
  engine().service<engine::Tween>().move_along(*car, curvePoints, 2.5f, 0.1f).on_complete(game_object(), "CarStopped");
  // Locks the notes again until Check accepts a signature.
  isSelectingCash = false;
}

void DriveThruMgr::set_trigger_on_cashier(const char* trigger) {
  if (auto* animator = cashier->get<engine::Animator>()) animator->set_trigger(trigger);
}

void DriveThruMgr::CarStopped() {
  customerAnimator->set_trigger("Idle");
  set_trigger_on_cashier("ToCashier");
}

void DriveThruMgr::DrawableMousePressed(engine::Object*, const engine::PenEventArgs&) { mousePressed = true; }

void DriveThruMgr::DrawableMouseReleased(engine::Object*, const engine::PenEventArgs&) {
  mousePressed = false;
  Check();
}

void DriveThruMgr::Check() {
  SampleSignController* tracker = currentSignController.get();
  // all_of is true for an empty list, so a signing area without marks counts as signed; the
  // chime's own test keeps that case silent.
  const bool signed_ = std::all_of(tracker->checkedList.begin(), tracker->checkedList.end(), [](bool b) { return b; });
  if (signed_) {
    // The stroke that signs the check chimes; one after it was taken says nothing.
    if (!isSelectingCash && !tracker->checkedList.empty()) engine().audio().play(engine::Cue::Correct);
    set_trigger_on_cashier("HideCheck");
    if (CashierController* station = CashierController::Instance(engine()).get()) {
      if (engine::GameObject* shown = station->check.get()) shown->set_active(false);
    }
    // Set after the chime's test, which reads it to tell the signing stroke from later ones.
    isSelectingCash = true;
  } else {
    // One stroke has to cover every mark, because lifting the pen runs Check. Three marks out of
    // four lose all three along with the drawing.
    std::fill(tracker->checkedList.begin(), tracker->checkedList.end(), false);
    drawable->clear();
  }
  // Wiped off (the buzz: sign again) or signed; the signing area shows which.
  engine::GameObject* on = &drawable->game_object();
  engine::answer(engine(), signed_ ? engine::Answer::accepted(on) : engine::Answer::rejected(on).still(), this);
}

void DriveThruMgr::DriveThruMgr_CashClicked(engine::Object* sender, const CashClickedEventArgs& e) {
  auto* note = dynamic_cast<SelectableCashController*>(sender);
  engine::GameObject* tapped = note ? &note->game_object() : nullptr;
  if (!isSelectingCash) {
    engine::answer(engine(), engine::Answer::ignored(tapped), this);  // the check is not signed yet
    return;
  }
  // cash and cashUnits share their order: with units 1, 5 and 10, a tap worth 5 finds index 1 and
  // spawns cash[1]. The size test covers a cash list shorter than cashUnits.
  const auto found = std::find(cashUnits.begin(), cashUnits.end(), e.amount);
  const size_t index = static_cast<size_t>(found - cashUnits.begin());
  if (found == cashUnits.end() || index >= cash.size() || !cash[index]) {
    if (unknown_taps_++ == 0) engine::Log::warning("DriveThruMgr: no banknote of value " + std::to_string(e.amount));
    engine::answer(engine(), engine::Answer::ignored(tapped), this);
    return;
  }
  if (!note) return;
  const engine::Transform& from = note->game_object().transform();
  engine::GameObject& copy = engine().spawn(cash[index], from.position(), from.rotation());
  copy.transform().local_scale = {0.08801389f, 0.006359976f, 0.17651355f};
  // As a child of billParent the copy is removed by NewRound whether it has landed or not.
  copy.transform().set_parent(&billParent->transform(), true);
  curvePoints.clear();
  curvePoints.push_back(copy.transform().position());
  curvePoints.push_back(where(billParent));
  engine().service<engine::Tween>()
      .move_along(copy, curvePoints, 1.0f, 0.1f)
      .on_complete(game_object(), "CashStopped", engine::Ref<engine::Object>(&copy));
  if (auto* spin = copy.get<engine::Animator>()) spin->set_trigger("Rotate");
  ++launched_;
  // Adds the copy's own value, the same figure CashStopped takes off, so the two cancel. With 20
  // due, tapping a 5 shows 20 - 5 = 15, and the landing gives 15 - 0, still 15.
  if (const auto* value = copy.get<SelectableCashController>()) in_flight_ += value->value;
  show_due();
  engine::answer(engine(), engine::Answer::accepted(tapped).sounding(engine::Cue::Pick), this);
}

void DriveThruMgr::CashStopped(engine::GameObject* landed) {
  const SelectableCashController* note = landed ? landed->get<SelectableCashController>() : nullptr;
  if (!note) return;
  currentAmount -= note->value;
  // Held at zero, since a negative value would add to the amount shown.
  in_flight_ = std::max(0, in_flight_ - note->value);
  // Counted off: the coin, or the buzz as the payment goes over.
  engine().audio().play(currentAmount < 0 ? engine::Cue::Wrong : engine::Cue::Coin);
  // Once the last car is paid the level is won: a late landing still counts
  // but shows nothing more.
  if (level_finished()) return;
  show_due();
  if (currentAmount > 0) return;
  // With 3 due, a note of 5 leaves -2 and opens the failure panel, while a note of 3 leaves 0 and
  // goes on to the cashier below.
  if (currentAmount < 0) {
    if (auto* animator = uiContent->get<engine::Animator>()) animator->set_trigger("Show");
    failed->set_active(true);
    uiContent->set_active(true);
    return;
  }
  set_trigger_on_cashier("ToCustomer");
  // Earlier rounds stop here and wait for the tube event to send the car on.
  if (roundIndex >= kLastRound) {
    engine::Log::info("Level Completed!");
    FinishLevel();
  }
}

void DriveThruMgr::show_due() {
  if (level_finished()) return;  // the level is won: the till is done
  registerText->text = dollars(shown_due());
  // The colour follows the shown amount, so an overpaying tap changes it at launch, before the
  // note lands.
  registerText->color = shown_due() < 0 ? overColour : due_colour_;
}

engine::GameObject* DriveThruMgr::next_note() const {
  // launched_ is not reset by NewRound, so a note is offered only until the first one of the whole
  // level is launched.
  if (!isSelectingCash || launched_ > 0 || currentAmount <= 0) return nullptr;
  engine::GameObject* best = nullptr;
  int best_value = 0;
  for (const auto& note : selectableCashControllers) {
    const SelectableCashController* n = note.get();
    // With 37 due and notes of 5, 20 and 50, the 50 is too much and the 20 replaces the 5. Among
    // equal values the first in the list stays.
    if (n && n->value <= currentAmount && n->value > best_value) {
      best_value = n->value;
      best = &n->game_object();
    }
  }
  return best;
}

void DriveThruMgr::PassCar() {
  // Keeps the car at the window after the last round; its drive off would otherwise start a
  // fourth.
  if (roundIndex >= kLastRound) return;
  curvePoints.clear();
  curvePoints.push_back(car->transform().position());
  curvePoints.push_back(where(carStopPosition));
  curvePoints.push_back(where(carEndPosition));
  engine().service<engine::Tween>().move_along(*car, curvePoints, 2.5f, 0.1f).on_complete(game_object(), "NewRound");
}

}  // namespace Tollbrook
