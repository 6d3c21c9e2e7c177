/*
 * Runs two signings in a row as one repeating cycle. The start call only sets a flag; the next
 * level update starts the coroutine chain, which brings out the contract for contractIndex, opens
 * the signing area and then sets checkingSignature. From there the update polls the desk's
 * verifiedCheck flag. An accepted signature closes the area, advances the index and starts the
 * chain again, until the second one finishes the level.
 */
#include "levels/teller/sign_contract.h"

#include "components/cashier_controller.h"
#include "components/drive_thru_drawer.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio.h"
#include "platform/base/log.h"
#include "platform/core/engine.h"

namespace {

void play(const engine::Ref<engine::GameObject>& object, std::string_view state) {
  if (engine::GameObject* o = object.get()) {
    if (auto* animator = o->get<engine::Animator>()) animator->play(state);
  }
}

}  // namespace

SignContract_GameManager::SignContract_GameManager() : RewardingLevel(EndSequence::common(2.0), CountUpAt::Last) {
  bind("Begin_SignigContracts", [this] { Begin_SignigContracts(); });
}

void SignContract_GameManager::required(engine::RequiredFields& fields) const {
  RewardingLevel::required(fields);
  fields.ref("drawer", drawer);
  fields.ref("drawable", drawable);
  fields.ref("Screen1", Screen1);
  fields.ref("Contract1", Contract1);
  fields.ref("Contract2", Contract2);
  fields.ref("Progress", Progress);
  fields.ref("Npc", Npc);
}

void SignContract_GameManager::Begin_SignigContracts() {
  StartATM = true;
  if (auto* intro = Screen1.get()) intro->set_active(false);
}

void SignContract_GameManager::level_start() {
  if (engine::CharacterLook* customer = Npc.get()) customer->randomize();
  if (auto* station = Tollbrook::CashierController::Instance(engine()).get()) station->check = drawer;
}

void SignContract_GameManager::level_update() {
  // Init lets the chain start once, even if the start call comes again.
  if (StartATM && !Init) {
    Init = true;
    start_coroutine(Begin());
  }
  if (checkingSignature) RuntimeVerifyCheck();
}

engine::Task SignContract_GameManager::Begin() {
  co_await engine::wait_seconds(1.4);
  start_coroutine(DrawCheck());
}

// Takes 3 seconds from call to signing: 2 before the contract shows, 1 more before the area opens.
// With index 2, after the last signature, it ends without effect.
engine::Task SignContract_GameManager::DrawCheck() {
  co_await engine::wait_seconds(2.0);
  if (contractIndex == 0) {
    if (auto* c = Contract1.get()) c->set_active(true);
  } else if (contractIndex == 1) {
    if (auto* c = Contract2.get()) c->set_active(true);
  } else {
    co_return;
  }
  engine().audio().play(engine::Cue::Drop);  // the contract slides onto the counter
  co_await engine::wait_seconds(1.0);
  if (auto* area = drawer.get()) area->set_active(true);
  checkingSignature = true;
}

void SignContract_GameManager::RuntimeVerifyCheck() {
  Tollbrook::DriveThruDrawer* desk = Tollbrook::DriveThruDrawer::Instance(engine()).get();
  if (!desk || !desk->verifiedCheck) return;
  ++contractIndex;
  // Stops the polling until DrawCheck has opened the area again, so one signature counts once.
  checkingSignature = false;
  engine::Log::info("Done Drawing !");
  if (auto* area = drawer.get()) area->set_active(false);
  // If this were still set when polling resumes, the second contract would pass with nothing
  // drawn.
  desk->verifiedCheck = false;
  if (auto* canvas = drawable.get()) canvas->clear();
  engine().audio().play(engine::Cue::Stamp);
  if (contractIndex == 1) {
    play(Contract1, "Out");
    play(Progress, "Half");
  }
  if (contractIndex == 2) {
    play(Contract2, "Out");
    play(Progress, "Full");
    FinishLevel();
  }
  start_coroutine(DrawCheck());
}
