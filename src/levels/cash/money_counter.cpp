/*
 * Plays three rounds of counting money and sorting it into baskets. level_start draws the amounts
 * and BeginATM opens the button; each press then starts Begin, which runs the count and spawns a
 * bundle stamped with that round's amount. A press on a basket showing the same number sends the
 * bundle off and frees the button, and the third one finishes the level. `clickable` and
 * `bundleWaiting` take turns: the button waits for the bundle to be sent, and the baskets wait for
 * a bundle to come out.
 */
#include "levels/cash/money_counter.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "platform/anim/animator.h"
#include "platform/core/answer.h"
#include "platform/core/engine.h"
#include "platform/physics/pointer_ray.h"

// ------------------------------------------------------------------ BasketSpot

std::optional<int> BasketSpot::parse(const std::string& text) {
  // Trims spaces and one leading plus sign, which from_chars does not accept, then requires the
  // rest to be a whole number: " +250 " gives 250, while "25a", a lone "+" and a number too large
  // for an int give nothing.
  size_t begin = 0, end = text.size();
  while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
  while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
  if (begin < end && text[begin] == '+') ++begin;
  int number = 0;
  const char* first = text.data() + begin;
  const char* last = text.data() + end;
  const auto [stop, error] = std::from_chars(first, last, number);
  if (first == last || error != std::errc() || stop != last) return std::nullopt;
  return number;
}

void BasketSpot::update() {
  const engine::TextMesh* label = SpotText.get();
  if (!label) return;
  // Text that is not a number leaves the last good value in place.
  if (auto number = parse(label->text)) value = *number;
}

// ------------------------------------------------------------------ CollectableItem

void CollectableItem::SetStamp_Value(const std::string& value) {
  if (engine::TextMesh* stamp = sticker.get()) stamp->text = value;
}

// ------------------------------------------------------------------ MoneyCounter_GameManager

MoneyCounter_GameManager::MoneyCounter_GameManager() : RewardingLevel(EndSequence::common(), CountUpAt::Last) {
  bind("BeginATM", [this] { BeginATM(); });
}

void MoneyCounter_GameManager::required(engine::RequiredFields& fields) const {
  RewardingLevel::required(fields);
  fields.ref("Play_UI", Play_UI);
  fields.ref("MoneyPacket", MoneyPacket);
  fields.ref("Table", Table);
  fields.ref("CounterText", CounterText);
}

float MoneyCounter_GameManager::stopping_value(int round) const {
  return round == 1 ? stoppingValue1 : round == 2 ? stoppingValue2 : stoppingValue3;
}

void MoneyCounter_GameManager::level_start() {
  if (engine::GameObject* stack = MoneyPacket.get()) {
    stack->set_active(false);
    glm::vec3 at = stack->transform().position();
    at.y = kHiddenHeight;
    stack->transform().set_position(at);
  }
  clickable = true;
  engine::Random& random = engine().random();
  // The draws are independent, so two rounds can get the same amount. The basket check compares
  // numbers only, so any basket showing that number is accepted.
  countingRound1 = random.range(minimum, 1000);
  countingRound2 = random.range(minimum, 1000);
  countingRound3 = random.range(minimum, 1000);
  if (auto* t = roundValue1.get()) t->text = std::to_string(countingRound1);
  if (auto* t = roundValue2.get()) t->text = std::to_string(countingRound2);
  if (auto* t = roundValue3.get()) t->text = std::to_string(countingRound3);
}

void MoneyCounter_GameManager::BeginATM() {
  if (auto* screen = Play_UI.get()) screen->set_active(false);
  if (auto* stack = MoneyPacket.get()) stack->set_active(true);
  if (engine::GameObject* table = Table.get()) {
    if (auto* animator = table->get<engine::Animator>()) animator->play("Show");
  }
  // Until this is set level_update ignores presses on the button, the baskets and the machine
  // alike.
  canBuzz = true;
}

void MoneyCounter_GameManager::level_update() {
  // The counter display shows the running round's amount.
  const bool flags[] = {round1, round2, round3};
  const int targets[] = {countingRound1, countingRound2, countingRound3};
  for (int i = 0; i < 3; ++i) {
    if (!flags[i]) continue;
    // The step depends on the target: at 100 or more the factor is 1 and the display reaches the
    // amount in one frame. A target of 50 gives 0.5, so the display goes from 0 to 25 and then to
    // 37, the fraction being dropped.
    const float factor = std::min(1.0f, static_cast<float>(targets[i]) * 0.01f);
    CounterVar = static_cast<int>(static_cast<float>(CounterVar) + static_cast<float>(targets[i] - CounterVar) * factor);
    if (auto* t = CounterText.get()) t->text = std::to_string(CounterVar);
  }

  // The stack sinks towards the height of the first round whose flag is set.
  if (DragDown) {
    // The lowest flagged round wins and the assignments below clear the others, so the basket
    // check further down sees at most one round running. With no flag set the stack stays put.
    const int round = round1 ? 1 : round2 ? 2 : round3 ? 3 : 0;
    if (engine::GameObject* stack = MoneyPacket.get(); stack && round > 0) {
      glm::vec3 at = stack->transform().position();
      // `time` is the share of the remaining distance covered per frame, not a duration: at 0.1, a
      // stack at 2.0 heading for 1.0 moves to 1.9 and then 1.81.
      at.y += (stopping_value(round) - at.y) * time;
      stack->transform().set_position(at);
    }
    round1 = round == 1;
    round2 = round == 2;
    round3 = round == 3;
  }

  if (engine().pointer().pressed() && canBuzz) {
    bool answered = false;
    if (auto hit = engine::pointer_raycast(engine(), hitLayers)) {
      answered = true;
      if (clickable) {
        if (engine::GameObject* button = Button.get()) {
          if (auto* animator = button->get<engine::Animator>()) animator->play("Buzz");
        }
        // Has to rise before Begin runs, since Begin picks its round from it: the first press
        // makes it 1, for round 1.
        ++clickIndex;
        start_coroutine(Begin());
        engine::answer(engine(), engine::Answer::accepted(hit->game_object).sounding(engine::Cue::Tap), this);
      } else {
        engine::answer(engine(), engine::Answer::ignored(hit->game_object).still(), this);  // busy counting
      }
    }
    // Once the third bundle is sent a press on a basket only shows zero: the
    // level is answered (and the panel over the baskets takes the taps).
    if (auto hit = engine::pointer_raycast(engine(), spotLayer)) {
      answered = true;
      CounterVar = 0;
      if (auto* t = CounterText.get()) t->text = "0";
      const BasketSpot* basket = hit->game_object->get<BasketSpot>();
      const bool running[] = {round1, round2, round3};
      bool sent = false;
      for (int i = 0; i < 3 && basket; ++i) {
        // Only the bundle out on the table goes: none before the first, and
        // one already in its basket stays there while the next is counted.
        if (!running[i] || basket->value != targets[i] || !bundleWaiting) continue;
        MoveBundle(*basket);
        // Stops the same bundle from being sent again by a later press, while `clickable` lets the
        // button start the next count.
        bundleWaiting = false;
        clickable = true;
        sent = true;
        if (i == 2) FinishLevel();
      }
      // A bundle sent to its basket; the wrong number shakes; with no bundle out, nothing to send.
      engine::Answer a = sent            ? engine::Answer::accepted(hit->game_object)
                         : bundleWaiting ? engine::Answer::rejected(hit->game_object)
                                         : engine::Answer::ignored(hit->game_object);
      // The third bundle calls FinishLevel before this point, so `sent` is needed for it still to
      // get its answer. Basket presses after the finish get none.
      if (!level_finished() || sent) engine::answer(engine(), std::move(a), this);
    }
    // The machine's body beside its button runs nothing: a soft tap and a
    // nudge (the counter's hint then points at the button if it takes a press).
    if (!answered && !level_finished()) {
      if (auto hit = engine::pointer_raycast(engine(), machineLayer)) {
        engine::answer(engine(), engine::Answer::ignored(hit->game_object), this);
      }
    }
  }
}

// The side flags choose the animation; the basket's number has already been checked by the caller.
void MoneyCounter_GameManager::MoveBundle(const BasketSpot& basket) {
  engine::GameObject* bundle = recentCollectable.get();
  auto* animator = bundle ? bundle->get<engine::Animator>() : nullptr;
  if (!animator) return;
  if (basket.Left) animator->play("LeftDiv");
  if (basket.Center) animator->play("CenterDiv");
  if (basket.Right) animator->play("RightDiv");
}

engine::Task MoneyCounter_GameManager::Begin() {
  // Stays false after the count ends, until level_update sends the bundle to its basket, so two
  // counts cannot overlap.
  clickable = false;
  co_await engine::wait_seconds(0.3);

  int target = 0;
  switch (clickIndex) {
    case 1:
      DragDown = true;
      round1 = true;
      target = countingRound1;
      break;
    case 2:
      round1 = false;
      round2 = true;
      DragDown = true;
      target = countingRound2;
      break;
    case 3:
      round2 = false;
      round3 = true;
      DragDown = true;
      target = countingRound3;
      break;
    // After the third bundle the button can be pressed once more, making `clickIndex` 4. That
    // press ends here with `clickable` still false, so no further count starts.
    default:
      co_return;
  }
  if (auto* fx = CollectingVFX.get()) fx->set_active(true);
  if (auto* fx = StackingVFX.get()) fx->set_active(true);
  co_await engine::wait_seconds(2.0);

  if (auto* fx = CollectingVFX.get()) fx->set_active(false);
  if (auto* fx = StackingVFX.get()) fx->set_active(false);
  CounterVar = 0;
  if (auto* t = CounterText.get()) t->text = "0";
  const engine::Transform* at = spawn_Collectable.get();
  if (!at || !Money_Collectable) co_return;
  engine::GameObject& bundle = engine().spawn(Money_Collectable, at->position(), at->rotation());
  if (auto* stamp = bundle.get<CollectableItem>()) stamp->SetStamp_Value(std::to_string(target));
  recentCollectable = bundle;
  // From here a basket can accept or reject; a basket pressed during the count had nothing to send
  // and was answered as ignored.
  bundleWaiting = true;
}
