/*
 * Judges customers' papers one customer at a time through a chain of timed coroutines. gameStart
 * walks a customer in, and showPassportInvoice lays out the papers and stores the right verdict in
 * CurrentVerifyState. Pass compares the pressed button with that verdict and, when they agree,
 * starts StampDelay, which leads through CustomerDelay, CustomerRotate and CustomerVerifiedDelay
 * back to gameStart. These steps share CurrentVerifyState and CurrentCustomerNo, so both have to
 * hold still until the last step changes them. Tweens report back by method name, through the
 * bindings made in the constructor.
 */
#include "levels/teller/bank_verify.h"

#include "frame/static_data_manager.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio.h"
#include "platform/base/log.h"
#include "platform/core/answer.h"
#include "platform/core/engine.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particles.h"
#include "platform/render/sprite.h"
#include "platform/tween/tween.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

namespace Tollbrook {


namespace {

constexpr const char* kIdle = "male_idle_breath";
constexpr const char* kWalk = "walk_front";
constexpr float kIcon = 72.0f, kCurrentIcon = 88.0f;  // progress icons' sides, canvas units

void set_active(const engine::Ref<engine::GameObject>& object, bool active) {
  if (engine::GameObject* o = object.get()) o->set_active(active);
}

void set_text(const engine::Ref<engine::GameObject>& object, const std::string& text) {
  if (engine::GameObject* o = object.get()) {
    if (auto* label = o->get<engine::TextMesh>()) label->text = text;
  }
}

// A null sprite empties the renderer's path, so a null photo does not leave the previous
// customer's face on show.
void set_sprite(const engine::Ref<engine::GameObject>& object, const engine::Sprite* sprite) {
  if (engine::GameObject* o = object.get()) {
    if (auto* renderer = o->get<engine::SpriteRenderer>()) renderer->sprite = sprite ? sprite->path : std::string();
  }
}

// A progress icon's colour, and its size: the customer at the counter's icon
// stands larger than the others, so it differs by more than its colour.
void set_icon(const std::vector<engine::Ref<engine::GameObject>>& icons, int i, glm::vec4 colour, bool current) {
  if (i < 0 || i >= static_cast<int>(icons.size())) return;
  if (engine::GameObject* o = icons[static_cast<size_t>(i)].get()) {
    const float side = current ? kCurrentIcon : kIcon;
    if (auto* image = o->get<engine::Image>()) {
      image->color = colour;
      // Half the side gives 44 for the current icon's 88 and 36 for the others' 72.
      image->corner_radius = side * 0.5f;  // round at either size
    }
    if (auto* rect = o->get<engine::RectTransform>()) rect->size_delta = glm::vec2(side);
  }
}

void play_state(engine::GameObject* object, const std::string& state) {
  if (!object) return;
  if (auto* animator = object->get<engine::Animator>()) animator->play(state);
}

}  // namespace

BankVerify::BankVerify() {
  // Calls arrive by these strings. CustomerMove is given "afterPlayerMove" for its tween, so a
  // changed name has to change in both places.
  bind_with_arg("GamePlay", [this](const engine::Value& v) { GamePlay(engine::value_as_int(v)); });
  bind_with_arg("Pass", [this](const engine::Value& v) { Pass(engine::value_as_string(v)); });
  bind_with_arg("afterPlayerMove", [this](const engine::Value& v) { afterPlayerMove(v); });
  bind("doMove", [this] { doMove(); });
  bind("Continue", [this] { Continue(); });
}

void BankVerify::required(engine::RequiredFields& fields) const {
  fields.ref("CustomerMiddlePosition", CustomerMiddlePosition);
  fields.ref("CustomerIncorrectPosition", CustomerIncorrectPosition);
  fields.ref("CustomerCorrectPosition", CustomerCorrectPosition);
  fields.ref("StampObject", StampObject);
  fields.ref("PassportBackground", PassportBackground);
  fields.ref("PassportName", PassportName);
  fields.ref("PassportFace", PassportFace);
  fields.ref("InvoiceBackground", InvoiceBackground);
  fields.ref("InvoiceName", InvoiceName);
  fields.ref("InvoiceMoney", InvoiceMoney);
  fields.ref("InvoiceAccepted", InvoiceAccepted);
  fields.ref("InvoiceRejected", InvoiceRejected);
  fields.ref("VerifyMessage", VerifyMessage);
  fields.ref("VerifyCorrectGreenButton", VerifyCorrectGreenButton);
  fields.ref("VerifyInorrectRedButton", VerifyInorrectRedButton);
  fields.ref("VerifyWhiteHand", VerifyWhiteHand);
  fields.ref("Dust", Dust);
  fields.ref("ContinuePanel", ContinuePanel);
  fields.refs("Customers", Customers);
  fields.refs("PersonIcons", PersonIcons);
}

void BankVerify::awake() { engine::set_instance(engine(), this); }

engine::GameObject* BankVerify::current_customer() const {
  // An index outside Customers gives null just as an empty slot does, so callers need one check
  // for both.
  if (CurrentCustomerNo < 0 || CurrentCustomerNo >= static_cast<int>(Customers.size())) return nullptr;
  return Customers[static_cast<size_t>(CurrentCustomerNo)].get();
}

void BankVerify::GamePlay(int i) {
  set_active(VerifyMessage, true);
  // The message goes after 2 s, the same wait showPassportInvoice makes, so it gives way as the
  // papers appear.
  start_coroutine(HiddenObject(VerifyMessage, 2.0f));
  gameStart(i);
}

void BankVerify::gameStart(int i) {
  CurrentCustomerNo = i;
  engine::GameObject* customer = current_customer();
  if (!customer) return;
  walk_path(*customer, CustomerMiddlePosition);
  CustomerAnimation(customer, kWalk);
  // The walk in takes 1.8 s and the papers wait 2.0 s, so the customer is already at the counter
  // when they appear. Change one time only with the other in mind.
  CustomerMove(*customer, 1.8f, 0.0f, CurvePoints, "afterPlayerMove", *customer, kIdle);
  start_coroutine(showPassportInvoice(i));
}

void BankVerify::walk_path(const engine::GameObject& customer, const engine::Ref<engine::GameObject>& marker) {
  // The scene keeps customers and markers at the top level, where the local
  // and world positions agree.
  CurvePoints.clear();
  CurvePoints.push_back(customer.transform().position());
  // Without a marker only the start point is stored, and CustomerMove takes fewer than two points
  // as no walk.
  if (const engine::GameObject* m = marker.get()) CurvePoints.push_back(m->transform().position());
}

// Points is taken by value, so each walk keeps its own path: CurvePoints is refilled for the next
// customer while the previous one is still walking off. The delay argument is ignored and the
// tween gets 0.
void BankVerify::CustomerMove(engine::GameObject& customer, float time, float /*delay*/, std::vector<glm::vec3> Points,
                              const std::string& nextFunction, engine::GameObject& MoveCustomer,
                              const std::string& AnimationName) {
  if (Points.size() < 2) return;
  // The record carries the walker and the closing animation to the completion call.
  // CurrentCustomerNo could not replace it, since it may already name the next customer when a
  // walk off ends.
  engine().service<engine::Tween>()
      .move_along(customer, std::move(Points), time, 0.0f, engine::Ease::Linear)
      .on_complete(game_object(), nextFunction,
                   engine::ObjectRecord{engine::Ref<engine::Object>(&MoveCustomer), AnimationName});
}

// Both halves of CustomerMove's record come out of the one value: the object is the walker, the
// string the animation to play on arrival.
void BankVerify::afterPlayerMove(const engine::Value& cmpParams) {
  CustomerAnimation(engine::value_as_object(cmpParams), engine::value_as_string(cmpParams));
}

void BankVerify::CustomerAnimation(engine::GameObject* customer, const std::string& AnimationName) {
  play_state(customer, AnimationName);
}

void BankVerify::HandAnimation(engine::GameObject* hand, const std::string& AnimationName) {
  play_state(hand, AnimationName);
}

void BankVerify::StampAnimation(engine::GameObject* stamp, const std::string& AnimationName) {
  engine::Log::info("this is Stamp_test" + AnimationName);
  play_state(stamp, AnimationName);
}

engine::Task BankVerify::HiddenObject(engine::Ref<engine::GameObject> obj, float delayTime) {
  co_await engine::wait_seconds(delayTime);
  set_active(obj, false);
}

engine::Task BankVerify::showPassportInvoice(int i) {
  co_await engine::wait_seconds(2.0);
  if (i < 0 || i >= static_cast<int>(Customers.size())) co_return;
  engine::GameObject* object = Customers[static_cast<size_t>(i)].get();
  const Customer* papers = object ? object->get<Customer>() : nullptr;
  // Without papers nothing is laid out and CurrentVerifyState keeps its value, so no verdict is
  // set up for this customer.
  if (!papers) co_return;
  set_text(PassportName, papers->CustomerPassportName);
  set_text(InvoiceName, papers->CustomerInvoiceName);
  set_text(InvoiceMoney, papers->CustomerInvoiceMoney);

  const engine::Sprite* photo = engine::Sprites::of(engine()).load(kCharactersPath + papers->CustomerPassportImage);
  const engine::Sprite* correct = engine::Sprites::of(engine()).load(kCorrectInvoice);
  const engine::Sprite* incorrect = engine::Sprites::of(engine()).load(kIncorrectInvoice);

  set_active(PassportFace, true);
  set_sprite(PassportFace, photo);
  // The two buttons are switched on here but are not among the objects hidden when the desk is
  // cleared. Between customers it is the "uncheck" state that makes Pass ignore them.
  for (const auto* shown : {&VerifyInorrectRedButton, &VerifyCorrectGreenButton, &PassportBackground, &PassportName,
                            &InvoiceBackground, &InvoiceName, &InvoiceMoney, &VerifyWhiteHand}) {
    set_active(*shown, true);
  }
  set_icon(PersonIcons, i, engine::rgba255(255, 250, 0, 255), true);

  // The names are compared exactly, so "ANNA" and "Anna" count as different. The invoice sprite,
  // the hand's animation and the stored state all follow from this one test and have to agree.
  if (papers->CustomerPassportName == papers->CustomerInvoiceName) {
    set_sprite(InvoiceBackground, correct);
    HandAnimation(VerifyWhiteHand.get(), "WhiteHandRight");
    CurrentVerifyState = "verified";
  } else {
    set_sprite(InvoiceBackground, incorrect);
    HandAnimation(VerifyWhiteHand.get(), "WhiteHandLeft");
    CurrentVerifyState = "unverified";
  }
  start_coroutine(HiddenObject(VerifyWhiteHand, 1.5f));
}

void BankVerify::Pass(const std::string& ButtonType) {
  // In the "uncheck" state neither pair matches, so no press is right before the papers are out or
  // after the desk is cleared.
  const bool right = (CurrentVerifyState == "verified" && ButtonType == "correct") ||
                     (CurrentVerifyState == "unverified" && ButtonType == "incorrect");
  // One verdict per customer: a second press while the papers are being
  // stamped would start the sequence again and skip a customer.
  engine::GameObject* button = (ButtonType == "correct" ? VerifyCorrectGreenButton : VerifyInorrectRedButton).get();
  // With "verified" papers on the desk, "incorrect" counts as a wrong press. The same press while
  // the stamp sequence runs is ignored and not counted.
  if (!right || judging_) {
    if (!right && !judging_ && CurrentVerifyState != "uncheck") {
      ++wrong_presses_;
      // The papers shake: the names on them decide.
      engine::GameObject* papers = PassportBackground && PassportBackground->transform().parent()
                                      ? &PassportBackground->transform().parent()->game_object()
                                      : nullptr;
      engine::answer(engine(), engine::Answer::rejected(papers), this);
    } else {
      engine::answer(engine(), engine::Answer::ignored(button).still(), this);  // no papers, or being stamped
    }
    return;
  }
  // Set before the sequence starts and cleared at the end of CustomerVerifiedDelay. Counted from
  // the press, the verdict mark shows at 1.0 s, the reaction at 2.0, the turn at 2.5, the walk off
  // at 3.0, and the desk clears at 4.0.
  judging_ = true;
  ++right_presses_;
  engine::answer(engine(), engine::Answer::accepted(button), this);
  StampAnimation(StampObject.get(), "StampGoAnimation");
  start_coroutine(StampThump());
  start_coroutine(StampDelay(1.0f));
}

engine::Task BankVerify::StampThump() {
  co_await engine::wait_seconds(kStampMeetsPaper);
  engine().audio().play(engine::Cue::Stamp);
}

engine::Task BankVerify::StampDelay(float delayTime) {
  co_await engine::wait_seconds(delayTime);
  if (engine::GameObject* dust = Dust.get()) {
    dust->set_active(true);
    if (auto* puff = dust->get<engine::ParticleSystem>()) puff->play();
    // Put away once the puff has played, not in the same step: switching it
    // off at once would end the puff before a frame of it is seen.
    start_coroutine(HiddenObject(Dust, 1.0f));
  }
  // The mark stays on the invoice until CustomerVerifiedDelay hides it together with the papers.
  if (CurrentVerifyState == "verified") set_active(InvoiceAccepted, true);
  if (CurrentVerifyState == "unverified") set_active(InvoiceRejected, true);
  start_coroutine(CustomerDelay(1.0f));
}

// The customer is looked up afresh after each wait instead of being held across it. The number
// still names the same customer, as it moves on only at the end of the chain.
engine::Task BankVerify::CustomerDelay(float delayTime) {
  co_await engine::wait_seconds(delayTime);
  if (CurrentVerifyState == "verified") CustomerAnimation(current_customer(), "male_emotion_happy");
  if (CurrentVerifyState == "unverified") CustomerAnimation(current_customer(), "male_move_walk_sad_root_motion");
  co_await engine::wait_seconds(0.5);
  if (engine::GameObject* customer = current_customer()) CustomerRotate(*customer);
}

void BankVerify::CustomerRotate(engine::GameObject& customer) {
  // A quarter turn is 90 degrees. Its sign has to suit the marker walk_off picks for the same
  // state, or the customer would face away from the path.
  float turns = 0.0f;
  if (CurrentVerifyState == "verified") turns = -0.25f;
  if (CurrentVerifyState == "unverified") turns = 0.25f;
  if (turns != 0.0f) {
    // Names doMove with no target: the tween sends it to the customer itself.
    engine().service<engine::Tween>()
        .rotate_by(customer, {0.0f, 1.0f, 0.0f}, turns, 0.5f, 0.1f, engine::Ease::Linear)
        .on_complete(nullptr, "doMove");
  }
  // This timer carries the sequence on, not the end of the turn: that call reaches the customer's
  // own doMove, which is empty.
  start_coroutine(CustomerVerifiedDelay(0.5f));
}

// Any state but "verified" leads to the incorrect side, so this has to run before the state goes
// back to "uncheck".
void BankVerify::walk_off(float time) {
  engine::GameObject* customer = current_customer();
  if (!customer) return;
  walk_path(*customer, CurrentVerifyState == "verified" ? CustomerCorrectPosition : CustomerIncorrectPosition);
  CustomerAnimation(customer, kWalk);
  CustomerMove(*customer, time, 0.0f, CurvePoints, "afterPlayerMove", *customer, kIdle);
}

void BankVerify::doMove() {
  engine::Log::info("this is doMove");
  walk_off(1.5f);
}

engine::Task BankVerify::CustomerVerifiedDelay(float delayTime) {
  co_await engine::wait_seconds(delayTime);
  // The walk lasts 2.5 s but only 1 s is waited below, so the next customer sets out while this
  // one is still leaving.
  walk_off(2.5f);
  set_icon(PersonIcons, CurrentCustomerNo, engine::rgba255(37, 255, 0, 255), false);
  co_await engine::wait_seconds(1.0);
  for (const auto* hidden : {&PassportBackground, &PassportName, &PassportFace, &InvoiceBackground, &InvoiceName,
                             &InvoiceMoney, &InvoiceAccepted, &InvoiceRejected}) {
    set_active(*hidden, false);
  }
  // Customers are numbered from 0, so with kLastCustomer at 2 numbers 0 and 1 move on to the next
  // and number 2 opens the panel.
  if (CurrentCustomerNo < kLastCustomer) {
    ++CurrentCustomerNo;
    gameStart(CurrentCustomerNo);
  } else {
    engine::Log::info("game_finished");
    set_active(ContinuePanel, true);
  }
  // Resetting after gameStart works because showPassportInvoice waits 2 s before it writes the
  // next verdict. Without that wait this line could wipe it.
  CurrentVerifyState = "uncheck";
  judging_ = false;
}

void BankVerify::Continue() { StaticDataManager::Load_RandomLevel(engine()); }

}  // namespace Tollbrook
