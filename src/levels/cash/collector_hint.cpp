/*
 * Watches the coin collector level and turns changes in its state into sounds, glowing plates and
 * flying coin shapes. Each frame update() compares the coin count, the full state and the load
 * index with those kept from the frame before, then passes the vacuum's mouth position to pull(),
 * which compares the loose coins in the same way. button_shown() and path_goal() name what to
 * point at next; they split on whether a division is chosen, so at most one of them gives an
 * object at a time.
 */
#include "levels/cash/collector_hint.h"

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>

#include "platform/audio/audio.h"
#include "platform/core/engine.h"
#include "platform/core/same_math.h"

engine::GameObject* CollectorHint::button_shown() const {
  const MoneyCollector_GameManager* level = manager.get();
  if (!level || !level->movable() || level->nextLevel) return nullptr;
  return level->division == MoneyCollector_GameManager::Division::None ? firstButton.get() : nullptr;
}

engine::GameObject* CollectorHint::path_goal() const {
  const MoneyCollector_GameManager* level = manager.get();
  if (!level || !level->movable() || level->nextLevel || level->division == MoneyCollector_GameManager::Division::None) {
    return nullptr;
  }
  // first_coin_in_ is set in update() and stays set, so emptying the vacuum later does not bring
  // this first goal back.
  if (!first_coin_in_ && level->Coins.empty()) return level->currentPlate_GO.get();
  if (level->isFull && level->index == 0) return level->targetPlate_GO.get();
  return nullptr;
}

void CollectorHint::update() {
  MoneyCollector_GameManager* level = manager.get();
  if (!level) return;
  // Wraps after 0.9 s, one full sine turn, so the pulse runs between 0 and 1 without a jump: at
  // 0.225 s the sine is 1 and so is the pulse.
  time_ = std::fmod(time_ + engine().delta_time(), 0.9f);
  const float pulse = 0.5f + 0.5f * engine::same_sin(time_ / 0.9f * 6.2831853f);

  if (!level->Coins.empty()) first_coin_in_ = true;
  engine::Audio& audio = engine().audio();
  // Several coins arriving in one frame make one sound. The count is also stored when it falls, so
  // a refill is heard again.
  if (level->Coins.size() > coins_heard_) audio.play(engine::Cue::Pick, 0.6f);
  coins_heard_ = level->Coins.size();
  if (level->isFull && !full_heard_) audio.play(engine::Cue::Correct);
  full_heard_ = level->isFull;
  if (level->index > loads_heard_) audio.play(engine::Cue::Drop);
  loads_heard_ = level->index;

  engine::GameObject* vacuum_body = level->VaccumObj.get();
  // The mouth is taken from the parent of VaccumObj. Without a parent pull() is not called, and
  // flights under way stand still.
  engine::Transform* vacuum = vacuum_body ? vacuum_body->transform().parent() : nullptr;
  if (vacuum) pull(vacuum->position() + glm::vec3(0.0f, -0.6f, 0.0f), engine().delta_time());

  // The plates: where the full load goes glows; another type's plate under a
  // full vacuum glows red; every plate repeats its button's share.
  const engine::GameObject* wrong = level->wrong_plate_under();
  for (PlateSign& sign : plates) {
    engine::GameObject* plate = sign.plate.get();
    engine::GameObject* glow = sign.glow.get();
    if (!plate) continue;
    if (engine::TextMesh* share = sign.share.get(); share && sign.button && sign.button->textLabel) {
      share->text = sign.button->textLabel->text;
    }
    if (!glow) continue;
    const bool goal = level->isFull && level->targetPlate_GO.get() == plate;
    const bool red = plate == wrong;
    // A plate that is both goal and wrong shows red, since red is tested first for the colour.
    glow->set_active(goal || red);
    if (!(goal || red)) continue;
    if (auto* r = glow->get<engine::MeshRenderer>(); r && r->material) {
      r->material->set_color(red ? glm::vec4(0.95f, 0.2f, 0.2f, 0.55f + 0.3f * pulse)
                                 : glm::vec4(1.0f, 0.95f, 0.5f, 0.45f + 0.4f * pulse));
    }
  }
}

// A coin flies when it was loose last frame and is collected now, starting from its last loose
// position. One already collected when first seen has no such position and gets no flight.
void CollectorHint::pull(const glm::vec3& mouth, float dt) {
  std::vector<std::pair<engine::Handle, glm::vec3>> now;
  for (CollectedItem* item : engine().find_all<CollectedItem>()) {
    const engine::GameObject& coin = item->game_object();
    if (!item->isCollected) {
      now.emplace_back(coin.handle(), coin.transform().position());
      continue;
    }
    auto was = std::find_if(loose_.begin(), loose_.end(), [&](const auto& l) { return l.first == coin.handle(); });
    if (was == loose_.end()) continue;
    // A free coin shape from the pool takes the coin's look and flies.
    for (const auto& ref : streaks) {
      engine::GameObject* ghost = ref.get();
      // An active shape is still in flight. When none is free, the coin goes in without a streak.
      if (!ghost || ghost->active_self()) continue;
      auto* look = ghost->get<engine::MeshRenderer>();
      const auto* own = coin.get<engine::MeshRenderer>();
      if (look && own) look->material = own->material;
      ghost->set_active(true);
      flights_.push_back({ref, was->second, 0.0f});
      break;
    }
  }
  // Replaced only after the loop, which still needs last frame's list.
  loose_ = std::move(now);

  for (Flight& f : flights_) {
    f.t += dt / pull_seconds;
    engine::GameObject* ghost = f.ghost.get();
    if (!ghost) continue;
    const float u = glm::clamp(f.t, 0.0f, 1.0f);
    // Squaring u makes the shape start slowly and speed up: halfway through the time it has
    // covered a quarter of the way. The mouth is passed in anew each frame, so the flight follows
    // a moving vacuum.
    ghost->transform().set_position(glm::mix(f.from, mouth, u * u));
    ghost->transform().local_scale = glm::vec3(0.3f, 0.02f, 0.3f) * (1.0f - 0.6f * u);
    // Hiding the shape also returns it to the pool for the next coin.
    if (f.t >= 1.0f) ghost->set_active(false);
  }
  std::erase_if(flights_, [](const Flight& f) { return f.t >= 1.0f || !f.ghost; });
}
