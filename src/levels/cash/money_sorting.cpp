/*
 * Runs the drag-and-drop sorting of notes into coloured trays. InitGame spawns randomly picked
 * notes at the grid positions and remembers where each lay; level_update then picks up, carries
 * and releases them, counting a drop at each release, whichever tray the note lands in. From there
 * a tray's trigger compares colour strings and either destroys a matching note or hands a wrong
 * one to SendBack. SendBack only queues the note; run_slides moves it home later, unless the
 * player has picked it up first.
 */
#include "levels/cash/money_sorting.h"

#include "components/carry.h"
#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

// ------------------------------------------------------------------ SortItem

void SortItem::start() {
  // The tag is written once, at start. Trays and the hint compare this text rather than moneyType,
  // so changing moneyType later does not affect matching.
  switch (moneyType) {
    case MoneyType::Yellow: currentType = "Yellow"; break;
    case MoneyType::Blue: currentType = "Blue"; break;
    case MoneyType::Green: currentType = "Green"; break;
  }
}

// ------------------------------------------------------------------ SortingSpot

void SortingSpot::start() {
  if (auto* fx = collecingVFX.get()) fx->set_active(false);
}

void SortingSpot::on_trigger_enter(engine::Collider& other) {
  engine::GameObject& entering = other.game_object();
  const SortItem* item = entering.get<SortItem>();
  if (!item) return;
  // The tray names its colour through a SortItem of its own; without one it neither takes nor
  // refuses notes.
  const SortItem* own = game_object().get<SortItem>();
  if (!own) return;
  MoveFeedback* shown = feedback.get();
  if (item->currentType != own->currentType) {
    if (shown) shown->wrong(entering);
    if (MoneySorting_GameManager* sorting = level.get()) sorting->SendBack(entering);
    return;
  }
  // The note's face value, not money earned: the reward is the level's.
  if (shown) shown->correct(entering.transform().position(), item->valueLabel);
  engine().destroy(entering);
  if (auto* fx = collecingVFX.get()) fx->set_active(true);
  start_coroutine(Play_VFX());
}

engine::Task SortingSpot::Play_VFX() {
  co_await engine::wait_seconds(2.0);
  if (auto* fx = collecingVFX.get()) fx->set_active(false);
}

// ------------------------------------------------------------------ MoneySorting_GameManager

MoneySorting_GameManager::MoneySorting_GameManager() {
  bind("InitGame", [this] { InitGame(); });
}

void MoneySorting_GameManager::required(engine::RequiredFields& fields) const {
  RewardingLevel::required(fields);
  fields.ref("BreifCase", BreifCase);
  fields.ref("Basket", Basket);
  fields.ref("feedback", feedback);
  fields.refs("gridPositions", gridPositions);
}

void MoneySorting_GameManager::level_start() {
  if (auto* a = BreifCase.get()) a->set_enabled(false);
  if (auto* a = Basket.get()) a->set_enabled(false);
  maxIndex = static_cast<int>(gridPositions.size());
}

void MoneySorting_GameManager::InitGame() { InitGame_Behaviours(); }

void MoneySorting_GameManager::InitGame_Behaviours() {
  for (const auto& grid : gridPositions) {
    const int pick = engine().random().range(0, static_cast<int>(Papers.size()));
    // With Papers empty no index is below its size, so nothing is spawned and the lookup stays in
    // range.
    if (const engine::Transform* at = grid.get(); at && pick < static_cast<int>(Papers.size())) {
      engine::GameObject& note = engine().spawn(Papers[static_cast<size_t>(pick)], at->position(), at->rotation());
      homes_.push_back({note, at->position()});
    }
  }
  if (auto* a = BreifCase.get()) a->set_enabled(true);
  if (auto* a = Basket.get()) a->set_enabled(true);
}

void MoneySorting_GameManager::level_update() {
  const engine::Pointer& pointer = engine().pointer();

  if (pointer.pressed() && !hitObj) {
    hitObj = pick_under_pointer(engine(), hitLayers);
    if (hitObj && feedback) feedback->picked(*hitObj);
    // A slide still running would pull the note against the finger, so picking it up cancels the
    // slide.
    for (Home& home : homes_) {
      if (home.slide && hitObj && home.note.get() == hitObj.get()) home.slide->cancel();  // the finger has it now
    }
  }
  if (pointer.held() && hitObj) carry_under_pointer(engine(), *hitObj, kHeldHeight, carryArea);
  if (pointer.released() && hitObj) {
    if (auto* body = hitObj->get<engine::Rigidbody>()) body->is_kinematic = false;
    if (feedback) feedback->thud_on_landing(*hitObj);
    hitObj.reset();
    ++index;
  }

  // Slides run after the pick, so a note grabbed in this very frame leaves the queue instead of
  // sliding away from the finger.
  run_slides();
  if (index >= maxIndex) FinishLevel();
}

void MoneySorting_GameManager::SendBack(engine::GameObject& note) {
  // A note already waiting keeps its first time, so entering a trigger again does not delay it.
  // Queued at 10.0 s, it sets off at 11.2 s and is home at 11.7 s.
  for (const SlideBack& s : slides_) {
    if (s.note.get() == &note) return;
  }
  slides_.push_back({note, engine().time() + kSlideBackAfter});
}

void MoneySorting_GameManager::run_slides() {
  const double now = engine().time();
  std::erase_if(slides_, [&](const SlideBack& s) {
    engine::GameObject* note = s.note.get();
    if (!note || note == hitObj.get()) return true;  // gone, or picked up again
    if (now < s.at) return false;
    const auto home = std::find_if(homes_.begin(), homes_.end(), [&](const Home& h) { return h.note.get() == note; });
    if (home == homes_.end()) return true;
    // Laid out again as it was: still, until the finger takes it.
    if (auto* body = note->get<engine::Rigidbody>()) body->is_kinematic = true;
    // Over the trays at the height notes are carried at, so it passes no zone.
    glm::vec3 up = note->transform().position(), over = home->at;
    up.y = over.y = kHeldHeight;
    // The path goes up, across and down to the home spot. The handle is kept with the home so that
    // level_update can cancel the slide.
    home->slide = engine().service<engine::Tween>().move_along(*note, {up, over, home->at}, kSlideBackTime);
    return true;
  });
}
