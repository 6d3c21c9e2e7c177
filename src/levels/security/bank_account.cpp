/*
 * Drives the login from a self-typing password page to the final balance, with coroutines for the
 * timed page changes and level_update for input. BeginATM sets a flag that starts Begin, which
 * ends by revealing the login button; DisplayAccountInfo starts EnableScreen3, which makes the
 * code and brings out the pad. Key presses then build up input_pinCode until it equals
 * passcode_str and Enter is unlocked. Enter starts EndingLevel, which sets the balance figures,
 * swaps the pages and activates the transfer label, and that label's being active is what lets
 * animate_balance count.
 */
#include "levels/security/bank_account.h"

#include <algorithm>

#include "components/press_cap.h"
#include "platform/core/engine.h"
#include "platform/base/log.h"
#include "platform/core/answer.h"
#include "platform/physics/pointer_ray.h"

// ------------------------------------------------------------------ AddedTransaction

void AddedTransaction::update() {
  // Rewritten every update, so the label follows amount whenever it is set: 600 reads "+$600".
  if (engine::Text* label = desc.get()) label->text = "+$" + std::to_string(amount);
}

// ------------------------------------------------------------------ BankAccount_GameManager

BankAccount_GameManager::BankAccount_GameManager() : RewardingLevel(EndSequence::common(), CountUpAt::First) {
  bind("BeginATM", [this] { BeginATM(); });
  bind("DisplayAccountInfo", [this] { DisplayAccountInfo(); });
}

void BankAccount_GameManager::required(engine::RequiredFields& fields) const {
  RewardingLevel::required(fields);
  fields.ref("Screen1", Screen1);
  fields.ref("Screen2", Screen2);
  fields.ref("passCode", passCode);
  fields.ref("loginFrameUI", loginFrameUI);
  fields.ref("loginButtonUI", loginButtonUI);
  fields.ref("spinner", spinner);
  fields.ref("Screen3", Screen3);
  fields.ref("keyboard", keyboard);
  fields.ref("lastVerification", lastVerification);
  fields.ref("printedInput", printedInput);
  fields.ref("Enter_keyCap", Enter_keyCap);
  fields.ref("spinner2", spinner2);
  fields.ref("Screen4", Screen4);
  fields.ref("currentAccountBalance", currentAccountBalance);
  fields.ref("addedTransaction", addedTransaction);
}

void BankAccount_GameManager::BeginATM() { StartATM = true; }

void BankAccount_GameManager::DisplayAccountInfo() {
  if (engine::GameObject* busy = spinner.get()) busy->set_active(true);
  // A second run of EnableScreen3 would append five more digits to the code, so later calls only
  // show the spinner.
  if (code_requested_) return;
  code_requested_ = true;
  start_coroutine(EnableScreen3());
}

// The PIN pad, put away under the counter: out of sight, out of reach.
void BankAccount_GameManager::pad_out(bool out) {
  if (engine::Animator* pad = keyboard.get()) pad->game_object().set_active(out);
}

void BankAccount_GameManager::level_start() {
  if (engine::Animator* button = loginButtonUI.get()) button->game_object().set_active(false);
  if (engine::GameObject* busy = spinner.get()) busy->set_active(false);
  pad_out(false);
}

void BankAccount_GameManager::level_update() {
  // BeginATM may be called repeatedly; Init lets the typing sequence start once.
  if (StartATM && !Init) {
    Init = true;
    start_coroutine(Begin());
  }
  if (passIsReady) {
    if (engine::Text* code = lastVerification.get()) code->text = passcode_str;
  }
  handle_keypad();
}

// The keypad's tap protocol, then the code check and the balance; a tap
// that ends the frame skips the last two.
void BankAccount_GameManager::handle_keypad() {
  if (engine().pointer().pressed()) {
    if (auto hit = engine::pointer_raycast(engine(), hitLayers)) {
      if (PressCap* key = hit->game_object->get<PressCap>()) {
        if (!press_key(*key)) return;
      }
    }
  }
  if (PressCap* key = PressCap::typed(engine())) {
    if (!press_key(*key)) return;
  }
  RuntimeValidate_PinCode();
  animate_balance();
}

// One tap on a key; false when the tap ends the frame.
bool BankAccount_GameManager::press_key(PressCap& key) {
  // The order of the checks below matters: a digit with no slot left is turned away first, then a
  // key that is not interactable, and only then do Enter, Esc and the digits act. The animator is
  // optional, so a key without one still works.
  engine::Animator* key_animator = key.game_object().get<engine::Animator>();
  auto play = [key_animator](const char* state) {
    if (key_animator) key_animator->play(state);
  };
  engine::GameObject* on = &key.game_object();
  auto answer = [&](engine::Answer a) { engine::answer(engine(), std::move(a), this); };
  if (key.digit_past_last_slot(slotIndex, kLastSlot)) {
    answer(engine::Answer::ignored(on).sounding(engine::Cue::Key));  // a soft click, nothing typed
    return false;
  }
  if (!key.Interactable) {
    answer(engine::Answer::rejected(on));  // the dark Enter: the code is not right yet
    return false;
  }
  if (key.Enter) {
    // Answered before InsertEnterToATM, which sets passedLastCode; the other way round, the first
    // Enter would be answered as ignored.
    answer(passedLastCode ? engine::Answer::ignored(on) : engine::Answer::accepted(on));
    InsertEnterToATM();
    play("Enter");
    return false;
  }
  if (key.Esc && passedLastCode) {
    answer(engine::Answer::ignored(on).sounding(engine::Cue::Key));  // logging in: the code stays as sent
    return false;
  }
  if (key.Esc) {
    answer(engine::Answer::accepted(on).sounding(engine::Cue::Key));
    InsertEscToATM();
    play("Esc");
    return false;
  }
  // The digit is added first, so the check below includes it. With code 38152, "38" matches the
  // first two characters and is accepted; "39" is rejected but stays typed, and the digits after
  // it are rejected too until Esc clears the entry.
  InsertKeyPressToATM(key.keyValue);
  // A digit that leaves the code's start is wrong (the hint turns the digits red).
  const bool on_track = passcode_str.compare(0, input_pinCode.size(), input_pinCode) == 0 &&
                        input_pinCode.size() <= passcode_str.size();
  answer(on_track || passcode_str.empty() ? engine::Answer::accepted(on).sounding(engine::Cue::Key)
                                          : engine::Answer::rejected(on).still());
  play("Press");
  return true;
}

void BankAccount_GameManager::animate_balance() {
  const AddedTransaction* transfer = addedTransaction.get();
  if (!transfer || !transfer->game_object().active_in_hierarchy()) return;
  // Each frame moves the balance by the fraction t of what is left, not of the whole, so it speeds
  // ahead of a straight count. From 129 towards 729, t = 0.1 gives 189, then t = 0.2 adds a fifth
  // of the remaining 540 and gives 297. The clamp stops t at 1, where the value lands exactly on
  // totalSum.
  lerp += engine().delta_time() / duration;
  const float t = std::clamp(lerp, 0.0f, 1.0f);
  const float value = static_cast<float>(currentAccountBalance_value) +
                      static_cast<float>(totalSum - currentAccountBalance_value) * t;
  currentAccountBalance_value = static_cast<int>(value);
  if (engine::Text* label = currentAccountBalance.get()) label->text = std::to_string(currentAccountBalance_value);
}

engine::Task BankAccount_GameManager::Begin() {
  if (engine::GameObject* page = Screen1.get()) page->set_active(false);
  if (engine::GameObject* page = Screen2.get()) page->set_active(true);
  co_await engine::wait_seconds(1.4);
  // Seven dots, a pause, then six more: with the waits around them the button appears after about
  // four seconds.
  for (int i = 0; i < 7; ++i) {
    co_await engine::wait_seconds(0.1);
    if (engine::Text* field = passCode.get()) field->text += kPasswordDot;
  }
  co_await engine::wait_seconds(1.0);
  for (int i = 0; i < 6; ++i) {
    co_await engine::wait_seconds(0.12);
    if (engine::Text* field = passCode.get()) field->text += kPasswordDot;
  }
  co_await engine::wait_seconds(0.24);
  if (engine::Animator* frame = loginFrameUI.get()) frame->play("Frame");
  if (engine::Animator* button = loginButtonUI.get()) {
    // level_start made the button inactive, so it is activated before its animation is played.
    button->game_object().set_active(true);
    button->play("Button");
  }
}

engine::Task BankAccount_GameManager::EnableScreen3() {
  co_await engine::wait_seconds(1.0);
  if (engine::GameObject* page = Screen1.get()) page->set_active(false);
  if (engine::GameObject* page = Screen2.get()) page->set_active(false);
  if (engine::GameObject* page = Screen3.get()) page->set_active(true);
  // Each value has to be a single digit: the code is compared as joined text, and its length must
  // match the number of slots.
  for (int i = 0; i < kCodeDigits; ++i) arr_pinCode.push_back(engine().random().range(1, 10));
  // No wait lies between this flag and the finished string, so level_update does not show a
  // half-built code.
  passIsReady = true;
  for (int digit : arr_pinCode) passcode_str += std::to_string(digit);
  pad_out(true);
  if (engine::Animator* pad = keyboard.get()) pad->play("Show");
}

void BankAccount_GameManager::InsertKeyPressToATM(int keypress) {
  // The typed text, its printed copy and slotIndex change together here and in InsertEscToATM.
  // Only input_pinCode is compared with the code; the printed text is for display.
  input_pinCode += std::to_string(keypress);
  if (engine::Text* typed = printedInput.get()) typed->text += std::to_string(keypress);
  ++slotIndex;
}

void BankAccount_GameManager::InsertEscToATM() {
  input_pinCode.clear();
  if (engine::Text* typed = printedInput.get()) typed->text.clear();
  slotIndex = 0;
}

void BankAccount_GameManager::RuntimeValidate_PinCode() {
  // slotIndex counts the typed digits. At 4 the comparison starts but four characters cannot equal
  // five, so with code 38152 "3815" fails and "38152" unlocks Enter.
  if (slotIndex < kCompareFromSlot || input_pinCode != passcode_str) return;
  if (engine::GameObject* enter = Enter_keyCap.get()) {
    if (PressCap* cap = enter->get<PressCap>()) cap->Interactable = true;
  }
}

void BankAccount_GameManager::InsertEnterToATM() {
  // A second EndingLevel would set the balance back to its starting figure, so a repeated Enter
  // stops here.
  if (passedLastCode) return;
  passedLastCode = true;
  engine::Log::info("Level is Complete !");
  if (engine::Animator* pad = keyboard.get()) pad->play("Hide");
  for (const auto& prompt : padPrompts) {
    if (engine::GameObject* line = prompt.get()) line->set_active(false);
  }
  start_coroutine(EndingLevel());
}

engine::Task BankAccount_GameManager::EndingLevel() {
  // The figures are set before the first wait, so they are ready when the transfer label is
  // activated two seconds later and the count begins.
  currentAccountBalance_value = kStartBalance;
  if (AddedTransaction* transfer = addedTransaction.get()) transfer->amount = kTransfer;
  totalSum = currentAccountBalance_value + kTransfer;
  if (engine::GameObject* busy = spinner2.get()) busy->set_active(true);
  co_await engine::wait_seconds(0.5);
  // The pad stays active for the first half second so that its "Hide" animation can be seen.
  pad_out(false);  // down under the counter again
  co_await engine::wait_seconds(0.5);
  if (engine::GameObject* page = Screen3.get()) page->set_active(false);
  if (engine::GameObject* page = Screen4.get()) page->set_active(true);
  co_await engine::wait_seconds(1.0);
  if (AddedTransaction* transfer = addedTransaction.get()) transfer->game_object().set_active(true);
  LerpMoney = true;
  FinishLevel();
}
