#include "levels/teller/atm.h"

#include "components/cashier_controller.h"
#include "components/drive_thru_drawer.h"
#include "components/press_cap.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio.h"
#include "platform/base/log.h"
#include "platform/core/answer.h"
#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/pointer_ray.h"

namespace {

void enable_animator(const engine::Ref<engine::GameObject>& object, bool enabled) {
  if (engine::GameObject* o = object.get()) {
    if (auto* animator = o->get<engine::Animator>()) animator->set_enabled(enabled);
  }
}

void play(engine::GameObject* object, std::string_view state) {
  if (!object) return;
  if (auto* animator = object->get<engine::Animator>()) animator->play(state);
}

void write(const engine::Ref<engine::TextMesh>& label, std::string text) {
  if (engine::TextMesh* t = label.get()) t->text = std::move(text);
}

std::string shown_text(const engine::Ref<engine::TextMesh>& label) {
  const engine::TextMesh* t = label.get();
  return t ? t->text : std::string();
}

}  // namespace

ATM_GameManager::ATM_GameManager() : RewardingLevel(EndSequence::common(1.5), CountUpAt::Last) {
  bind("BeginATM", [this] { BeginATM(); });
}

void ATM_GameManager::required(engine::RequiredFields& fields) const {
  RewardingLevel::required(fields);
  fields.ref("CardInsertion", CardInsertion);
  fields.ref("Pointer", Pointer);
  fields.ref("gameTip", gameTip);
  fields.ref("pinCode", pinCode);
  fields.ref("check", check);
  fields.ref("drawable", drawable);
  fields.ref("drawer", drawer);
  fields.ref("Enter_keyCap", Enter_keyCap);
  fields.ref("Screen1", Screen1);
  fields.ref("Screen2", Screen2);
  fields.ref("pinCode2", pinCode2);
  fields.ref("MoneyWithdrawVFX", MoneyWithdrawVFX);
  fields.ref("feedback", feedback);
  fields.refs("arr_pinSlots", arr_pinSlots);
  fields.refs("arr_pinSlots2", arr_pinSlots2);
}

bool ATM_GameManager::shown(const engine::Ref<engine::GameObject>& screen) const {
  const engine::GameObject* o = screen.get();
  return o && o->active_in_hierarchy();
}

PressCap* ATM_GameManager::enter_key() const {
  engine::GameObject* key = Enter_keyCap.get();
  return key ? key->get<PressCap>() : nullptr;
}

void ATM_GameManager::level_start() {
  if (auto* panel = NextLevel.get()) panel->set_active(false);
  enable_animator(CardInsertion, false);
  enable_animator(Pointer, false);
  camera = engine::Camera::main(engine());
  if (auto* tip = gameTip.get()) tip->set_active(false);
  keys_in_reach(false);
  if (auto* screen = Screen1.get()) screen->set_active(false);  // dark until the card is in
  if (auto* station = Tollbrook::CashierController::Instance(engine()).get()) station->check = drawer;
}

void ATM_GameManager::level_update() {
  if (StartATM && !Init) {
    Init = true;
    if (auto* hint = Pointer.get()) hint->set_active(true);
    enable_animator(Pointer, true);
    start_coroutine(InsertingCard());
  }
  // Paid out: the end panel over the keypad takes the taps and keys.
  PressCap* typed = level_finished() ? nullptr : PressCap::typed(engine());
  const bool tapped = engine().pointer().pressed() && !level_finished();
  if ((tapped && !KeypadTap()) || (typed && !press_key(*typed))) {
    skip_count_up_this_frame();
    return;
  }
  RuntimeValidate_PinCode();
  if (checkingSignature) RuntimeVerifyCheck();
}

// The keys take taps while a screen asks for digits: the PIN once it is
// shown and until it is passed (the signing area then lies over the keys),
// and the amount once it is shown.
bool ATM_GameManager::keys_live() const {
  if (shown(Screen1)) return !arr_pinCode.empty() && !passedPinCode;
  return shown(Screen2) && !arr_pinCode2.empty();
}

bool ATM_GameManager::KeypadTap() {
  if (checkingSignature) return true;  // the signing area lies over the keys: the press is the pen's
  const auto hit = engine::pointer_raycast(engine(), hitLayers);
  if (!hit) return true;
  if (PressCap* key = hit->game_object->get<PressCap>()) return press_key(*key);
  // The keypad's plate (the keys out of reach until the walk up): a soft click.
  engine::answer(engine(), engine::Answer::ignored(hit->game_object).sounding(engine::Cue::Key), this);
  return false;
}

// The keys take a finger once the walk up has brought them near: before,
// seen from across the hall, a tap lands on the keypad's plate.
void ATM_GameManager::keys_in_reach(bool near) {
  for (PressCap* key : engine().find_all<PressCap>()) {
    if (auto* collider = key->game_object().get<engine::Collider>()) collider->set_enabled(near);
  }
}

bool ATM_GameManager::press_key(PressCap& key) {
  if (!keys_live() || key.digit_past_last_slot(slotIndex, kLastPinSlot)) {
    // A soft click, nothing typed.
    engine::answer(engine(), engine::Answer::ignored(&key.game_object()).sounding(engine::Cue::Key), this);
    return false;
  }
  if (!key.Interactable) {
    // The dark Enter key: the code is not right yet.
    if (MoveFeedback* f = feedback.get()) f->wrong(key.game_object());
    return false;
  }
  if (key.Enter) {
    engine().audio().play(engine::Cue::Key);  // the click; the answer is what Enter did
    InsertEnterToATM();
    play(&key.game_object(), "Enter");
    if (auto* canvas = drawable.get()) canvas->clear();
    return false;
  }
  engine::answer(engine(), engine::Answer::accepted(&key.game_object()).sounding(engine::Cue::Key), this);
  if (key.Esc) {
    InsertEscToATM();
    play(&key.game_object(), "Esc");
    return false;
  }
  InsertKeyPressToATM(key.keyValue);
  play(&key.game_object(), "Press");
  return true;
}

// The walk up to the machine starts at once, so that the keys are never
// shown at rest out of a fingertip's reach; the finger on the card shows
// meanwhile.
engine::Task ATM_GameManager::InsertingCard() {
  if (engine::Camera* view = camera.get()) {
    if (auto* animator = view->game_object().get<engine::Animator>()) animator->set_enabled(true);
  }
  co_await engine::wait_seconds(1.4);
  if (auto* hint = Pointer.get()) hint->set_active(false);
  enable_animator(CardInsertion, true);
  co_await engine::wait_seconds(1.0);
  keys_in_reach(true);
  // The card is in: the screen wakes with the PIN on it, as the tip asking
  // for it shows.
  if (auto* screen = Screen1.get()) screen->set_active(true);
  OperateTheATM();
  if (auto* tip = gameTip.get()) tip->set_active(true);
  co_await engine::wait_seconds(2.0);
  if (auto* tip = gameTip.get()) tip->set_active(false);
}

void ATM_GameManager::GeneratePinCode() {
  std::string digits;
  for (int i = 0; i < 4; ++i) {
    arr_pinCode.push_back(engine().random().range(1, 10));
    digits += std::to_string(arr_pinCode.back());
  }
  write(pinCode, "PIN : " + digits);
}

void ATM_GameManager::InsertKeyPressToATM(int keypress) {
  const auto slot = static_cast<size_t>(slotIndex);
  // A slot past a screen's last (a fourth digit on the amount screen) takes nothing.
  if (shown(Screen1) && slot < arr_pinSlots.size()) write(arr_pinSlots[slot], std::to_string(keypress));
  if (shown(Screen2) && slot < arr_pinSlots2.size()) write(arr_pinSlots2[slot], std::to_string(keypress));
  ++slotIndex;
}

void ATM_GameManager::InsertEscToATM() {
  if (shown(Screen1)) {
    for (const auto& slot : arr_pinSlots) write(slot, "_");
  }
  if (shown(Screen2)) {
    for (const auto& slot : arr_pinSlots2) write(slot, "_");
  }
  slotIndex = 0;
}

void ATM_GameManager::InsertEnterToATM() {
  if (shown(Screen1)) {
    passedPinCode = true;
    keys_in_reach(false);  // the check comes out over them
    if (auto* tip = gameTip.get()) tip->set_active(false);  // its job is done, and it would cover the check
    engine::Log::info("Passed Correct Pin!");
    // The screen stays lit over the check: it now asks for the signature.
    write(screenTitle, "SIGN THE CHECK");
    write(pinCode, "PIN OK");
    for (const auto& slot : arr_pinSlots) write(slot, "*");  // the PIN, once taken, is not left on show
    if (MoveFeedback* f = feedback.get()) {
      if (const engine::TextMesh* label = pinCode.get()) f->correct(label->transform().position(), "PIN OK");
    }
    play(check.get(), "Draw");
    start_coroutine(DrawCheck());
  }
  if (shown(Screen2)) {
    engine::Log::info("Level is Complete !");
    if (auto* payout = MoneyWithdrawVFX.get()) {
      payout->set_active(true);
      if (MoveFeedback* f = feedback.get()) f->correct(payout->transform().position(), "$" + std::string(arr_pinCode2.begin(), arr_pinCode2.end()));
    }
    engine().audio().play(engine::Cue::Coin);
    FinishLevel();
  }
}

void ATM_GameManager::RuntimeValidate_PinCode() {
  if (shown(Screen1) && !passedPinCode) {
    if (slotIndex < 3 || arr_pinCode.size() < 4 || arr_pinSlots.size() < 4) return;
    for (size_t i = 0; i < 4; ++i) {
      if (std::to_string(arr_pinCode[i]) != shown_text(arr_pinSlots[i])) return;
    }
    if (PressCap* enter = enter_key()) enter->Interactable = true;
  }
  if (shown(Screen2) && slotIndex > 2) {
    engine::Log::info("Count is reached!");
    if (arr_pinCode2.size() < 3 || arr_pinSlots2.size() < 3) return;
    for (size_t i = 0; i < 3; ++i) {
      if (std::string(1, arr_pinCode2[i]) != shown_text(arr_pinSlots2[i])) return;
    }
    if (PressCap* enter = enter_key()) enter->Interactable = true;
  }
}

engine::Task ATM_GameManager::DrawCheck() {
  co_await engine::wait_seconds(1.0);
  if (auto* area = drawer.get()) area->set_active(true);
  checkingSignature = true;
}

void ATM_GameManager::RuntimeVerifyCheck() {
  const Tollbrook::DriveThruDrawer* desk = Tollbrook::DriveThruDrawer::Instance(engine()).get();
  if (!desk || !desk->verifiedCheck) return;
  checkingSignature = false;
  write(screenTitle, "CHECK SIGNED");
  write(pinCode, "PLEASE WAIT");
  play(check.get(), "Insert");
  engine::Log::info("Done!");
  start_coroutine(EnterWithdrawalValue());
}

engine::Task ATM_GameManager::EnterWithdrawalValue() {
  if (PressCap* enter = enter_key()) enter->Interactable = false;
  arr_pinCode2.clear();
  co_await engine::wait_seconds(1.0);
  slotIndex = 0;
  if (auto* s = Screen1.get()) s->set_active(false);
  if (auto* s = Screen2.get()) s->set_active(true);
  keys_in_reach(true);
  const Tollbrook::DriveThruDrawer* desk = Tollbrook::DriveThruDrawer::Instance(engine()).get();
  const std::string amount = desk ? std::to_string(desk->clientBillAmount) : std::string();
  write(pinCode2, "I NEED = $" + amount);
  for (size_t i = 0; i < 3 && i < amount.size(); ++i) arr_pinCode2.push_back(amount[i]);
}
