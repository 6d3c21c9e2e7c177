/*
 * Runs the path of a coin from heap to plate. A coin button calls NextPlate, which sets the type;
 * the nozzle's trigger then passes coins to Suck until AreWeFullYet finds a full load. Touching
 * the matching plate sets `rounds` to Generate, and level_update starts DoGenerate, which frees
 * the coins over the plate. DivisionCounter counts the freed coins as they land, while `index`
 * counts whole pours and decides when the level finishes. `isFull`, `rounds` and `dropping_back_`
 * keep filling, pouring and dropping apart, so their order of change matters.
 */
#include "levels/cash/money_collector.h"

#include <algorithm>

#include "platform/base/log.h"
#include "platform/core/engine.h"
#include "platform/physics/physics.h"
#include "platform/physics/pointer_ray.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/ui_input.h"

namespace {

// The plate's own mesh and box colliders, which the nozzle touches.
void set_plate_colliders(engine::GameObject* plate, bool enabled) {
  if (!plate) return;
  if (auto* mesh = plate->get<engine::MeshCollider>()) mesh->set_enabled(enabled);
  if (auto* box = plate->get<engine::BoxCollider>()) box->set_enabled(enabled);
}

const char* letter_of(MoneyCollector_GameManager::Division d) {
  switch (d) {
    case MoneyCollector_GameManager::Division::A: return "A";
    case MoneyCollector_GameManager::Division::B: return "B";
    case MoneyCollector_GameManager::Division::C: return "C";
    case MoneyCollector_GameManager::Division::None: break;
  }
  return "";
}

}  // namespace

// ------------------------------------------------------------------ ItemDivision

void ItemDivision::start() {
  // The manager compares these strings, not the enums, so changing an enum after start has no
  // effect. `currentState` decides what Suck takes in; `cointype` decides which plate accepts the
  // load.
  switch (division) {
    case Division::A: currentState = "A"; break;
    case Division::B: currentState = "B"; break;
    case Division::C: currentState = "C"; break;
  }
  switch (coinType) {
    case CoinType::Silver: cointype = "Silver"; break;
    case CoinType::Gold: cointype = "Gold"; break;
    case CoinType::Diamond: cointype = "Diamond"; break;
  }
}

// ------------------------------------------------------------------ CollectedItem

void CollectedItem::GetCoin(engine::Transform& parent) {
  transform().set_position(parent.position());
  transform().set_parent(&parent, true);
}

// `isCollected` stays true here, unlike in DropBack, so Suck will not attach a poured coin to the
// vacuum again. `isDropped` is what makes DivisionCounter count it.
void CollectedItem::ReleaseCoin() {
  transform().set_parent(nullptr, true);
  isDropped = true;
  // A coin asleep in a vacuum that stood still would hang in the air until
  // the vacuum next moved.
  if (auto* body = game_object().get<engine::Rigidbody>()) body->wake_up();
}

// ------------------------------------------------------------------ Coin_UISection

Coin_UISection::Coin_UISection() {
  bind("CollectorUI_OnClick", [this] { CollectorUI_OnClick(); });
}

void Coin_UISection::start() { Image = game_object().get<engine::Image>(); }

void Coin_UISection::disableOther_Buttons() {
  for (const auto& ref : coinButtons) {
    engine::Image* image = ref.get();
    if (!image) continue;
    if (auto* button = image->game_object().get<Coin_UISection>()) {
      image->sprite = button->UI_disabled;
      button->isActive = false;
    }
  }
}

void Coin_UISection::CollectorUI_OnClick() {
  if (isActive) {
    // The type is chosen already. Putting it down would darken the button
    // while the vacuum went on taking that type, so the press changes nothing.
    engine::answer(engine(), engine::Answer::ignored(&game_object()).sounding(engine::Cue::Tap).still(), this);
    return;
  }
  // Runs before this button is marked and lit, so it still ends up selected if `coinButtons`
  // happens to include it.
  disableOther_Buttons();
  isActive = true;
  engine::answer(engine(), engine::Answer::accepted(&game_object()).sounding(engine::Cue::Pick).still(), this);
  if (engine::Image* own = Image.get()) own->sprite = UI_enabled;
  MoneyCollector_GameManager* manager = Vaccum.get();
  engine::GameObject* source = startPlate.get();
  engine::GameObject* target = targetPlate.get();
  if (manager && source && target) manager->NextPlate(*source, *target);
}

// The share is rounded down and not capped: 7 coins of 20 read 35%, 1 of 50 reads 2%, and 23 of 20
// read 115%.
void Coin_UISection::CalculatePercentage(int totalScore, int count) {
  if (totalScore <= 0) return;  // no load size, no share of it
  score = count * 100 / totalScore;
  if (engine::Text* label = textLabel.get()) label->text = std::to_string(score) + "%";
}

// ------------------------------------------------------------------ DivisionCounter

void DivisionCounter::on_trigger_enter(engine::Collider& other) {
  engine::GameObject& coin = other.game_object();
  if (coin.tag != "coin") return;
  CollectedItem* item = coin.get<CollectedItem>();
  // Coins let fall by DropBack are not marked as dropped, so they never raise the count. Once the
  // CollectedItem is destroyed below, a later entry by the same coin stops here too.
  if (!item || !item->isDropped) return;
  ++count;
  engine::Engine& e = engine();
  if (auto* c = coin.get<engine::Rigidbody>()) e.destroy(*c);
  e.destroy(*item);
  if (auto* c = coin.get<ItemDivision>()) e.destroy(*c);
  if (auto* c = coin.get<engine::BoxCollider>()) e.destroy(*c);
  if (auto* c = coin.get<engine::MeshCollider>()) e.destroy(*c);
  MoneyCollector_GameManager* manager = gameManager.get();
  Coin_UISection* button = UI_Coin.get();
  if (!manager || !button) return;
  if (manager->_2Types) button->CalculatePercentage(MoneyCollector_GameManager::kCapacity2Types, count);
  if (manager->_3Types) button->CalculatePercentage(MoneyCollector_GameManager::kCapacity3Types, count);
}

void DivisionCounter::LoadPoured() {
  MoneyCollector_GameManager* manager = gameManager.get();
  Coin_UISection* button = UI_Coin.get();
  if (!manager || !button) return;
  // Taking the larger number lifts a short load without hiding a surplus: with a capacity of 20,
  // 17 landed coins read 100% and 22 read 110%.
  button->CalculatePercentage(manager->capacity(), std::max(count, manager->capacity()));
}

// ------------------------------------------------------------------ MoneyCollector_GameManager

MoneyCollector_GameManager::MoneyCollector_GameManager()
    : RewardingLevel(EndSequence::wait_then_confetti_and_panel(3.0), CountUpAt::First) {
  bind("InitGame", [this] { InitGame(); });
  bind("ReleaseVaccum", [this] { start_coroutine(ReleaseVaccum()); });
}

void MoneyCollector_GameManager::required(engine::RequiredFields& fields) const {
  RewardingLevel::required(fields);
  fields.ref("center", center);
  fields.ref("blocker", blocker);
  fields.ref("VaccumObj", VaccumObj);
}

void MoneyCollector_GameManager::level_start() {
  magnetP = transform();
  if (!_2Types && !_3Types) {
    // Without a variant no load could ever be full: play the three-type one.
    engine::Log::warning("MoneyCollector_GameManager: neither _2Types nor _3Types is set; playing three types");
    _3Types = true;
  }
}

// The pointer cannot steer the vacuum until this has run. DoGenerate also takes steering away for
// a moment at the end of each pour.
void MoneyCollector_GameManager::InitGame() { isMovable = true; }

// The type travels as a letter because the two Division enums differ: A is 0 in ItemDivision but 1
// here, where 0 is None, so a cast between them would pick the wrong type. A source without a tag
// leaves the type as it was, though the plates have already been switched.
void MoneyCollector_GameManager::NextPlate(engine::GameObject& source, engine::GameObject& target) {
  currentPlate_GO = source;
  set_plate_colliders(&source, true);
  targetPlate_GO = target;
  const ItemDivision* tag = source.get<ItemDivision>();
  if (!tag) return;
  const Division before = division;
  if (tag->currentState == "A") division = Division::A;
  else if (tag->currentState == "B") division = Division::B;
  else if (tag->currentState == "C") division = Division::C;
  // The vacuum holds one type at a time: no plate would take a mixed load.
  if (division != before && rounds == Rounds::Idle && !Coins.empty()) start_coroutine(DropBack());
  // An empty vacuum has no DropBack to draw in the resting coins afterwards, so this call does it.
  if (division != before) SuckResting();
}

// Coins of the chosen type the nozzle already rests on are drawn in now, not
// only once the vacuum has been moved off them and back.
void MoneyCollector_GameManager::SuckResting() {
  // Works on a copy because Suck moves coins about, and a trigger callback that changed `inside_`
  // during the loop would invalidate its iterators. Plates in the list are harmless: Suck rejects
  // anything not tagged as a coin.
  std::vector<engine::Ref<engine::GameObject>> resting;
  for (const Inside& e : inside_) resting.push_back(e.object);
  for (const auto& ref : resting) {
    if (engine::GameObject* coin = ref.get()) Suck(*coin);
  }
}

// Undoes Suck for a part load. Clearing `isCollected` lets the coins be picked up again later, and
// leaving `isDropped` false keeps them out of the plate's count.
engine::Task MoneyCollector_GameManager::DropBack() {
  for (const auto& ref : Coins) {
    engine::Rigidbody* body = ref.get();
    CollectedItem* coin = body ? body->game_object().get<CollectedItem>() : nullptr;
    if (!coin) continue;
    coin->transform().set_parent(nullptr, true);
    coin->isCollected = false;
    body->wake_up();
  }
  Coins.clear();
  isFull = false;
  // While this is set Suck takes nothing, so the falling coins are not caught again on their way
  // out. `Coins` therefore stays empty, and another change of type in the meantime has no load
  // with which to start a second DropBack.
  dropping_back_ = true;
  if (auto* b = blocker.get()) b->set_active(false);
  co_await engine::wait_seconds(kDropBackSeconds);
  dropping_back_ = false;
  if (rounds != Rounds::Idle) co_return;  // a pour owns the blocker now
  if (auto* b = blocker.get()) b->set_active(true);
  // What the nozzle came to rest on while the load fell out is drawn in now.
  SuckResting();
}

// The test for an exact count works because Suck adds one coin at a time and calls this after
// each. The 20th coin (or the 50th, with two types) switches the start plate's colliders off and
// the target plate's on; NextPlate switches the next start plate's back on.
void MoneyCollector_GameManager::AreWeFullYet() {
  const size_t held = Coins.size();
  const bool full2 = _2Types && held == static_cast<size_t>(kCapacity2Types);
  const bool full3 = _3Types && held == static_cast<size_t>(kCapacity3Types);
  for (bool full : {full2, full3}) {
    if (!full) continue;
    isFull = true;
    set_plate_colliders(currentPlate_GO.get(), false);
    set_plate_colliders(targetPlate_GO.get(), true);
  }
}

// `index` goes up once per pour, not per coin, so a load counts towards finishing even if some
// coins miss the dish or no longer exist.
void MoneyCollector_GameManager::DropCoins() {
  for (const auto& body : Coins) {
    if (!body) continue;
    if (auto* coin = body->game_object().get<CollectedItem>()) coin->ReleaseCoin();
  }
  ++index;
}


void MoneyCollector_GameManager::level_update() {
  judge_stroke();
  engine::GameObject* body = VaccumObj.get();
  // The parent of VaccumObj is what gets moved; wrong_plate_under measures from the same
  // transform.
  engine::Transform* mover = body ? body->transform().parent() : nullptr;
  const engine::GameObject* plate = hoveredPlate_GO.get();
  if (mover && rounds == Rounds::Generate && plate) {
    // A plate that took the load draws the vacuum over its middle and keeps
    // it there until the pour is done, so the whole load lands on the dish
    // whether or not the finger stays.
    const glm::vec3 at = mover->position();
    const glm::vec3 to{plate->transform().position().x, kVacuumHeight, plate->transform().position().z};
    // With a frame of 0.02 s the share is 0.2, so a vacuum 0.5 from the middle is 0.4 from it
    // after the step. The cap at 1 stops a frame longer than 0.1 s from overshooting.
    const float pull = std::min(1.0f, engine().delta_time() * kDrawToPlateRate);
    mover->set_position(at + (to - at) * pull);
  } else if (mover && isMovable) {
    if (auto hit = engine::pointer_raycast(engine(), hitLayers)) {
      // The second component holds world z, and the height of the hit is dropped in favour of the
      // fixed travel height. Without a hit the vacuum stays where it is.
      glm::vec2 to{hit->point.x, hit->point.z};
      if (travel) to = glm::clamp(to, travel->min, travel->max);
      mover->set_position({to.x, kVacuumHeight, to.y});
    }
  }

  // DropCoins raises `index` as the coins are let go, so the finish is called while the last load
  // is still falling and DoGenerate has about 2.4 seconds to run. `nextLevel` keeps it to one
  // call.
  if (index >= 2 && !nextLevel && _2Types) {
    nextLevel = true;
    FinishLevel();
  }
  if (index >= 3 && !nextLevel && _3Types) {
    nextLevel = true;
    FinishLevel();
  }

  if (division != Division::None) {
    // None is 0, so A, B and C map to entries 0, 1 and 2 of the material list. A list too short
    // for the type leaves the material unchanged.
    const size_t entry = static_cast<size_t>(division) - 1;
    auto* renderer = body ? body->get<engine::MeshRenderer>() : nullptr;
    if (renderer && entry < vaccumCoin_ColourOrder.size()) renderer->material = vaccumCoin_ColourOrder[entry];
  }

  // `rounds` stays at Generate for the whole pour, so this starts a coroutine every frame;
  // `generateBool` lets the first one through and the others return at once.
  if (rounds == Rounds::Generate) start_coroutine(DoGenerate());
}

// For a coin with two colliders the count goes 1, 2, 1, 0: only the first step returns true, and
// the last removes the entry. An exit for an object that is not listed is ignored, so the count
// cannot start below zero.
bool MoneyCollector_GameManager::count_entry(engine::GameObject& object, int change) {
  const engine::Handle key = object.handle();
  auto it = std::find_if(inside_.begin(), inside_.end(), [&](const Inside& e) { return e.key == key; });
  if (it == inside_.end()) {
    if (change < 0) return false;
    inside_.push_back({key, object, change});
    return true;
  }
  it->colliders += change;
  if (it->colliders <= 0) inside_.erase(it);
  return false;
}

void MoneyCollector_GameManager::on_trigger_enter(engine::Collider& other) {
  engine::GameObject& entering = other.game_object();
  // Without this check a coin's second collider would put it into `Coins` twice, and it would
  // count as two towards a full load. Suck and TouchPlate each test for their own kind of object,
  // so both can be called.
  if (!count_entry(entering, +1)) return;
  Suck(entering);
  TouchPlate(entering);
}

void MoneyCollector_GameManager::on_trigger_exit(engine::Collider& other) { count_entry(other.game_object(), -1); }

void MoneyCollector_GameManager::Suck(engine::GameObject& coin) {
  const ItemDivision* tag = coin.get<ItemDivision>();
  // `division` equals at most one of the three letters, so a coin is taken at most once per call,
  // and none is taken while the type is None.
  for (Division d : {Division::A, Division::B, Division::C}) {
    if (coin.tag != "coin" || division != d || !tag || tag->currentState != letter_of(d) || isFull || dropping_back_) continue;
    engine::Rigidbody* body = coin.get<engine::Rigidbody>();
    if (!body) continue;
    Coins.emplace_back(body);
    CollectedItem* item = coin.get<CollectedItem>();
    engine::Transform* into = center.get();
    if (item && !item->isCollected && into) {
      item->isCollected = true;
      item->GetCoin(*into);
      // GetCoin has already placed the coin at `center`, so the push runs from there towards the
      // nozzle, not from where the coin lay on the table.
      const glm::vec3 to = magnetP ? magnetP->position() : transform().position();
      body->add_force((to - coin.transform().position()) * forceFactor * engine::Physics::kFixedStep);
    }
    AreWeFullYet();
  }
}

void MoneyCollector_GameManager::TouchPlate(engine::GameObject& plate) {
  const ItemDivision* tag = plate.get<ItemDivision>();
  if (!tag || !tag->isPlate) return;
  hoveredPlate = tag->cointype;
  if (Coins.empty() || !isFull) return;
  // Only the first coin is compared with the plate, which relies on DropBack to keep a load to one
  // type.
  const engine::Rigidbody* first = Coins.front().get();
  const ItemDivision* first_tag = first ? first->game_object().get<ItemDivision>() : nullptr;
  if (!first_tag || first_tag->cointype != hoveredPlate) return;
  // Must be set along with `rounds`: level_update draws the vacuum towards this plate, and
  // DoGenerate looks up its counting zone from it.
  hoveredPlate_GO = plate;
  rounds = Rounds::Generate;
  generateBool = true;
  answer_stroke(engine::Answer::accepted(&plate).landing(plate.transform().position()).sounding(engine::Cue::Drop));
}

// Uses flat distance instead of triggers, so it works whatever state the plates' colliders are in.
// A plate 0.9 across and 0.6 along from the nozzle is about 1.08 away, inside the reach of 1.15,
// and counts as under it.
engine::GameObject* MoneyCollector_GameManager::wrong_plate_under() const {
  const engine::GameObject* body = VaccumObj.get();
  const engine::Transform* vacuum = body ? body->transform().parent() : nullptr;
  if (!isFull || !vacuum) return nullptr;
  const glm::vec3 nozzle = vacuum->position();
  for (ItemDivision* tag : engine().find_all<ItemDivision>()) {
    engine::GameObject& plate = tag->game_object();
    if (!tag->isPlate || &plate == targetPlate_GO.get()) continue;
    const glm::vec3 at = plate.transform().position();
    if (glm::distance(glm::vec2(nozzle.x, nozzle.z), glm::vec2(at.x, at.z)) < kPlateReach) return &plate;
  }
  return nullptr;
}

// Marking the stroke as answered keeps judge_stroke from adding a second answer when the finger
// lifts.
void MoneyCollector_GameManager::answer_stroke(engine::Answer answer) {
  stroke_answered_ = true;
  engine::answer(engine(), std::move(answer), this);
}

void MoneyCollector_GameManager::judge_stroke() {
  const engine::Pointer& pointer = engine().pointer();
  if (pointer.pressed()) {
    stroke_ = engine::ui_elements_at(engine(), pointer.position()).empty();  // a button answers for itself
    stroke_answered_ = false;
    coins_at_press_ = Coins.size();
  }
  // A full load brought over a plate it does not belong on.
  engine::GameObject* wrong = wrong_plate_under();
  // Answers only when the plate changes, so hovering over one wrong plate is rejected once, while
  // leaving it and coming back is rejected again.
  if (wrong && wrong != wrong_plate_) answer_stroke(engine::Answer::rejected(wrong).still());
  wrong_plate_ = wrong;
  if (!stroke_ || !pointer.released()) return;
  stroke_ = false;
  if (stroke_answered_) return;
  engine::GameObject* nozzle = VaccumObj.get();
  // Compares with the number held at the press: 7 then and 12 now is a success, 7 and 7 is nothing
  // done.
  if (Coins.size() > coins_at_press_) answer_stroke(engine::Answer::accepted(nozzle).sounding(engine::Cue::Pick, 0.6f));
  else answer_stroke(engine::Answer::ignored(nozzle).still());  // the vacuum moved; nothing came of it
}

// One pour takes about 3.4 seconds. The coins are held for the first second while level_update
// centres the vacuum, then fall for two with the blocker open; the last 0.4 has steering off and
// the counting zone disabled.
engine::Task MoneyCollector_GameManager::DoGenerate() {
  if (!generateBool) co_return;
  generateBool = false;
  // Cleared at the start so that TouchPlate cannot accept this load a second time while it is
  // being poured.
  isFull = false;
  co_await engine::wait_seconds(1.0);

  // DropCoins reads `Coins`, so the list may be cleared only after it.
  DropCoins();
  Coins.clear();
  if (auto* b = blocker.get()) b->set_active(false);
  co_await engine::wait_seconds(2.0);

  isMovable = false;
  engine::Ref<engine::BoxCollider> zone;
  if (engine::GameObject* plate = hoveredPlate_GO.get()) {
    // The counting zone has to be the plate's first child; with any other child there, LoadPoured
    // is not reached.
    if (engine::Transform* first = plate->transform().child(0)) zone = first->game_object().get<engine::BoxCollider>();
  }
  if (auto* c = zone.get()) c->set_enabled(false);
  co_await engine::wait_seconds(0.4);

  if (auto* c = zone.get()) c->set_enabled(true);
  // The load is done whatever slipped off the dish: its button says so.
  if (auto* counter = zone ? zone->game_object().get<DivisionCounter>() : nullptr) counter->LoadPoured();
  isMovable = true;
  if (auto* b = blocker.get()) b->set_active(true);
  // Hands the vacuum back to the pointer in level_update and lets a change of type drop a part
  // load again.
  rounds = Rounds::Idle;
  Coins.clear();
  // The vacuum is empty again; a load sucked in while the blocker was open
  // fell out with the pour and must not leave the vacuum full of nothing.
  isFull = false;
}

// `Coins` is emptied at once, but a full vacuum keeps `isFull` for four more seconds. During that
// time Suck takes nothing, and TouchPlate finds no load to pour.
engine::Task MoneyCollector_GameManager::ReleaseVaccum() {
  if (auto* b = blocker.get()) b->set_active(false);
  Coins.clear();
  co_await engine::wait_seconds(4.0);
  isFull = false;
}
