#include "levels/security/bank_lock.h"

#include <algorithm>

#include "platform/base/log.h"
#include "platform/core/answer.h"
#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/pointer_ray.h"

// ------------------------------------------------------------------ GearNumber

void GearNumber::update() {
  if (currentNumber > 9) currentNumber = 0;
  if (currentNumber < 0) currentNumber = 9;
}

// ------------------------------------------------------------------ GearInput

GearInput::GearInput() {
  bind("OnClick_DigitGear", [this] { OnClick_DigitGear(); });
}

void GearInput::OnClick_DigitGear() {
  GearNumber* gear = gearNumber.get();
  if (!gear) return;
  auto turn = [this](const glm::vec3& degrees) {
    if (engine::GameObject* wheel = digitsGear.get()) {
      engine::Transform& t = wheel->transform();
      t.local_rotation = t.local_rotation * engine::euler_degrees(degrees);
    }
  };
  const int before = gear->currentNumber;
  if (Up && gear->currentNumber <= 8) {
    turn(Rotate_Up);
    ++gear->currentNumber;
  }
  if (Down && gear->currentNumber >= 1) {
    turn(Rotate_Down);
    --gear->currentNumber;
  }
  // A step clicks round; an arrow at its wheel's stop is ignored, with a
  // softer click.
  const bool stepped = gear->currentNumber != before || (Up && Down);
  engine::Answer a = stepped ? engine::Answer::accepted(&game_object()) : engine::Answer::ignored(&game_object());
  engine::answer(engine(), std::move(a).sounding(engine::Cue::Key), this);
}

bool GearInput::at_stop() const {
  const GearNumber* gear = gearNumber.get();
  if (!gear) return false;
  return (Up && !Down && gear->currentNumber >= 9) || (Down && !Up && gear->currentNumber <= 0);
}

// ------------------------------------------------------------------ BankLock_GameManager

BankLock_GameManager::BankLock_GameManager() : RewardingLevel(EndSequence::wait_then_panel_and_confetti(1.5)) {
  bind("Begin_Unlocking", [this] { Begin_Unlocking(); });
}

void BankLock_GameManager::required(engine::RequiredFields& fields) const {
  RewardingLevel::required(fields);
  fields.ref("Screen1", Screen1);
  fields.ref("cam", cam);
  fields.ref("passCode", passCode);
  fields.ref("doorText", doorText);
  fields.ref("doorEmission", doorEmission);
  fields.ref("vaultDoor", vaultDoor);
  fields.ref("Thief", Thief);
  fields.refs("gearDigits", gearDigits);
}

void BankLock_GameManager::Begin_Unlocking() {
  StartBank = true;
  if (engine::GameObject* page = Screen1.get()) page->set_active(false);
  // The camera sets off on the press itself.
  if (!Init) {
    Init = true;
    start_coroutine(Begin());
  }
}

int BankLock_GameManager::code_digit(int i) const {
  const int digits[] = {digit1, digit2, digit3, digit4};
  return i >= 0 && i < 4 ? digits[i] : -1;
}

void BankLock_GameManager::level_start() {
  set_arrows_live(false);
  engine::Random& random = engine().random();
  digit1 = random.range(0, 10);
  digit2 = random.range(0, 10);
  digit3 = random.range(0, 10);
  digit4 = random.range(0, 10);
  if (engine::TextMesh* label = doorText.get()) lockedText = label->text;
  if (engine::MeshRenderer* glow = doorEmission.get(); glow && glow->material) {
    lockedGlow = glow->material->get_color("_EmissionColor");
  }
  if (engine::TextMesh* label = passCode.get()) {
    label->text = "Code = " + std::to_string(digit1) + std::to_string(digit2) + std::to_string(digit3) +
                  std::to_string(digit4);
  }
}

void BankLock_GameManager::level_update() {
  if (StartBank && !Init) {
    Init = true;
    start_coroutine(Begin());
  }
  if (engine().pointer().pressed()) {
    if (auto hit = engine::pointer_raycast(engine(), hitLayers)) {
      GearInput* arrow = hit->game_object->get<GearInput>();
      if (!arrow) arrow = arrow_for_drum(*hit);
      if (arrow) {
        arrow->OnClick_DigitGear();
      } else if (opening || (!passedDigitGears && !checkingPassCode)) {
        // The door already on its way open, or the camera not yet in at the
        // lock: a tap changes nothing.
        engine::answer(engine(), engine::Answer::ignored(hit->game_object), this);
      } else if (passedDigitGears) {
        engine::answer(engine(), engine::Answer::accepted(hit->game_object), this);
        open_door();
      } else {
        // The door, still locked: its label flashes red.
        engine::answer(engine(), engine::Answer::rejected(hit->game_object).still(), this);
      }
    }
  }
  handle_keys();
  if (checkingPassCode) Runtime_CheckPassCode();
}

// The keys press what a finger would: a wheel's arrow, the door.
void BankLock_GameManager::handle_keys() {
  if (opening || !(checkingPassCode || passedDigitGears)) return;
  engine::Keyboard& keys = engine().keyboard();
  const int last = static_cast<int>(gearDigits.size()) - 1;
  if (last < 0) return;
  if (keys.take(engine::KeyCode::Left)) choose_wheel(chosenWheel < 0 ? last : std::max(chosenWheel - 1, 0));
  if (keys.take(engine::KeyCode::Right)) choose_wheel(chosenWheel < 0 ? 0 : std::min(chosenWheel + 1, last));
  for (const bool up : {true, false}) {
    if (!keys.take(up ? engine::KeyCode::Up : engine::KeyCode::Down)) continue;
    // Before Left or Right, the arrows turn the first wheel.
    if (chosenWheel < 0) choose_wheel(0);
    if (GearInput* arrow = arrow_of(chosenWheel, up)) arrow->OnClick_DigitGear();
  }
  if (passedDigitGears && !opening && keys.take_confirm()) open_door();
}

void BankLock_GameManager::choose_wheel(int wheel) {
  chosenWheel = wheel;
  for (size_t i = 0; i < chosenMarks.size(); ++i) {
    if (engine::GameObject* mark = chosenMarks[i].get()) mark->set_active(static_cast<int>(i) == wheel);
  }
}

GearInput* BankLock_GameManager::arrow_of(int wheel, bool up) const {
  if (wheel < 0 || wheel >= static_cast<int>(gearDigits.size())) return nullptr;
  const GearNumber* gear = gearDigits[static_cast<size_t>(wheel)].get();
  for (GearInput* arrow : engine().find_all<GearInput>()) {
    if (arrow->gearNumber.get() == gear && arrow->Up == up && arrow->game_object().active_in_hierarchy()) return arrow;
  }
  return nullptr;
}

GearInput* BankLock_GameManager::arrow_for_drum(const engine::RaycastHit& hit) const {
  const GearNumber* gear = hit.game_object->get<GearNumber>();
  if (!gear) return nullptr;
  for (size_t i = 0; i < gearDigits.size(); ++i) {
    if (gearDigits[i].get() != gear) continue;
    const bool upper = hit.transform->inverse_transform_point(hit.point).y >= 0.0f;
    return arrow_of(static_cast<int>(i), upper);
  }
  return nullptr;
}

engine::Task BankLock_GameManager::Begin() {
  if (engine::Animator* camera = cam.get()) camera->play("In");
  co_await engine::wait_seconds(1.4);
  checkingPassCode = true;
  set_arrows_live(true);
}

// The wheels are compared for as long as the lock is live: the door is ready
// while they show the code, and locked again once one is turned away.
void BankLock_GameManager::Runtime_CheckPassCode() {
  bool shows = true;
  for (int i = 0; i < 4 && shows; ++i) {
    const GearNumber* gear = i < static_cast<int>(gearDigits.size()) ? gearDigits[static_cast<size_t>(i)].get() : nullptr;
    shows = gear && gear->currentNumber == code_digit(i);
  }
  if (shows != passedDigitGears) show_ready(shows);
}

void BankLock_GameManager::show_ready(bool ready) {
  passedDigitGears = ready;
  if (engine::TextMesh* label = doorText.get()) label->text = ready ? "Press" : lockedText;
  if (engine::MeshRenderer* glow = doorEmission.get(); glow && glow->material) {
    glow->material->set_color("_EmissionColor", ready ? glm::vec4(0.0f, 1.0f, 0.0f, 1.0f) : lockedGlow);
  }
  if (engine::GameObject* tip = doorTip.get()) tip->set_active(ready);
}

// The arrows and drums take taps once the camera has come in to the lock,
// where they are a fingertip wide, until the door opens.
void BankLock_GameManager::set_arrows_live(bool live) {
  auto set = [live](engine::GameObject& o) {
    if (auto* collider = o.get<engine::Collider>()) collider->set_enabled(live);
  };
  for (GearInput* arrow : engine().find_all<GearInput>()) set(arrow->game_object());
  for (const auto& gear : gearDigits) {
    if (GearNumber* g = gear.get()) set(g->game_object());
  }
}

// The end sequence plays once, whatever taps or keys follow.
void BankLock_GameManager::open_door() {
  opening = true;
  checkingPassCode = false;  // the door is on its way: the wheels no longer count
  if (engine::GameObject* tip = doorTip.get()) tip->set_active(false);
  set_arrows_live(false);  // the lock is done with
  start_coroutine(EndingGame());
}

engine::Task BankLock_GameManager::EndingGame() {
  engine::Log::info("Level Completed");
  if (engine::Animator* camera = cam.get()) camera->play("Out");
  co_await engine::wait_seconds(1.0);
  // The door's words have done their work: they go as it swings away.
  for (const auto* label : {&doorText, &passCode}) {
    if (engine::TextMesh* t = label->get()) t->text.clear();
  }
  if (engine::Animator* door = vaultDoor.get()) {
    door->play("Open");
    // Swung open, the door is no longer a thing to tap: its edge leaves the
    // screen upright.
    if (engine::Transform* body = door->transform().find_child("Door")) {
      if (auto* collider = body->game_object().get<engine::Collider>()) collider->set_enabled(false);
    }
  }
  co_await engine::wait_seconds(kThiefAfterOpen);
  if (engine::GameObject* thief = Thief.get()) thief->set_active(true);
  co_await engine::wait_seconds(4.0 - kThiefAfterOpen);
  FinishLevel();
}
