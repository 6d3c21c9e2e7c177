#include "levels/cash/money_sorting.h"

#include "components/carry.h"
#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

// ------------------------------------------------------------------ SortItem

void SortItem::start() {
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
  const SortItem* own = game_object().get<SortItem>();
  if (!own) return;
  MoveFeedback* shown = feedback.get();
  if (item->currentType != own->currentType) {
    if (shown) shown->wrong(entering);
    return;
  }
  if (shown) shown->correct(entering.transform().position(), "+" + item->valueLabel);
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
    if (const engine::Transform* at = grid.get(); at && pick < static_cast<int>(Papers.size())) {
      engine().spawn(Papers[static_cast<size_t>(pick)], at->position(), at->rotation());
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
  }
  if (pointer.held() && hitObj) carry_under_pointer(engine(), *hitObj, kHeldHeight, carryArea);
  if (pointer.released() && hitObj) {
    if (auto* body = hitObj->get<engine::Rigidbody>()) body->is_kinematic = false;
    if (feedback) feedback->thud_on_landing(*hitObj);
    hitObj.reset();
    ++index;
  }

  if (index >= maxIndex) FinishLevel();
}
