/*
 * Runs the robbery as a state machine stepped once a frame. After InitGame, level_update starts
 * the coroutine for the robber's current state; focus and search hand over to each other through
 * theifStates and a flag per state, while a completed button or NPC_Attention switches to
 * attention. Radar trigger events decide what is lit: entering darkens the listed buttons, leaving
 * lights one drawn at random. A tap goes by ray through handle_tap to press, which counts
 * completed buttons, and the full count leads to the win and capture sequences, the latter calling
 * FinishLevel.
 */
#include "levels/security/bank_robbery.h"

#include "platform/base/log.h"
#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/pointer_ray.h"
#include "platform/render/mesh_renderer.h"

namespace {

constexpr const char* kRadarTag = "Radar";

engine::Animator* animator_of(const engine::Ref<engine::GameObject>& object) {
  return object ? object->get<engine::Animator>() : nullptr;
}

}  // namespace

// ------------------------------------------------------------------ DynamicButton

void DynamicButton::start() {
  // Both refs come from the first child and replace whatever Buzzer was set to; without a child
  // they are empty, and the look and the buzz are skipped.
  engine::Transform* first = transform().child(0);
  Backcolor = first ? &first->game_object() : nullptr;
  Buzzer = first ? first->game_object().get<engine::Animator>() : nullptr;
}

void DynamicButton::show(const std::shared_ptr<engine::Material>& material) {
  if (engine::GameObject* back = Backcolor.get()) {
    if (auto* mesh = back->get<engine::MeshRenderer>()) mesh->material = material;
  }
}

void DynamicButton::glow(bool on) {
  if (engine::GameObject* g = Glow.get()) g->set_active(on);
}

void DynamicButton::ButtonIsRequired(const std::shared_ptr<engine::Material>& material) {
  activated = true;
  show(material);
  glow(true);
}

void DynamicButton::ResetRequiredButton(const std::shared_ptr<engine::Material>& material) {
  if (completed) return;
  show(material);
  activated = false;
  glow(false);
}

void DynamicButton::OnClickButton(const std::shared_ptr<engine::Material>& material) {
  if (engine::Animator* hand = animator_of(HandClick)) hand->play("Buzz");
  if (engine::Animator* buzzer = Buzzer.get()) buzzer->play("Buzz");
  // A dark button has buzzed above but goes no further. Clearing activated as completed is set
  // means a second tap only buzzes too.
  if (!activated) return;
  activated = false;
  completed = true;
  show(material);
  glow(false);
}

// ------------------------------------------------------------------ AnimationModifier

void AnimationModifier::start() {
  // The random speed replaces the set one, so it has to be drawn before the animator's speed is
  // assigned below.
  if (BankRobbery) m_MySliderValue = engine().random().range(0.05f, 0.8f);
  m_Animator = game_object().get<engine::Animator>();
  if (engine::Animator* animator = m_Animator.get()) {
    animator->speed = m_MySliderValue;
    if (OnStartDelay) animator->set_enabled(false);
  }
  // Runs even when OnStartDelay is false: after the delay the animator is enabled, whatever had
  // turned it off.
  start_coroutine(DelayAnimation());
}

engine::Task AnimationModifier::DelayAnimation() {
  co_await engine::wait_seconds(delay);
  if (auto* animator = game_object().get<engine::Animator>()) animator->set_enabled(true);
}

// ------------------------------------------------------------------ RobberyLevel_Manager

RobberyLevel_Manager::RobberyLevel_Manager()
    : RewardingLevel(EndSequence::common(1.5), CountUpAt::First), Right("Right"), Left("Left"), Focus("Focus"), Capture("Capture") {
  bind("InitGame", [this] { InitGame(); });
  bind("NPC_Attention", [this] { NPC_Attention(); });
}

void RobberyLevel_Manager::required(engine::RequiredFields& fields) const {
  RewardingLevel::required(fields);
  fields.ref("maskedTheif", maskedTheif);
  fields.ref("thiefWeapon", thiefWeapon);
  fields.ref("policeCharacter", policeCharacter);
  fields.ref("policeSiren", policeSiren);
  fields.ref("feedback", feedback);
  fields.refs("Hostages", Hostages);
  fields.refs("SOS_Buttons", SOS_Buttons);
}

void RobberyLevel_Manager::level_start() {
  npcSteering = {Right, Left};
  // Taken before play, since press removes completed buttons from the list and its size shrinks.
  requiredCount = static_cast<int>(SOS_Buttons.size());
}

void RobberyLevel_Manager::InitGame() {
  for (const auto& hostage : Hostages) hostage->game_object().set_active(true);
  init = true;
  for (const auto& hostage : Hostages) {
    glm::vec3 at = hostage->transform().position();
    at.y = 0.04f;
    hostage->transform().set_position(at);
  }
  maskedTheif->game_object().set_active(true);
}

void RobberyLevel_Manager::NPC_Attention() {
  theifStates = TheifStates::Attention;
  attentionBool = true;
}

void RobberyLevel_Manager::level_update() {
  if (!init) return;
  // The count is tested further down, after the switch, and taps come last. So a last press in
  // frame 10 sets Win in frame 11, and the win and capture sequences start in frame 12.
  if (gameState == GameState::Win) start_coroutine(applyWinState());
  // The coroutine is started on every frame spent in a state. For focus, search and attention a
  // flag, cleared before the first wait, makes the repeats return at once.
  switch (theifStates) {
    case TheifStates::Focus: start_coroutine(DoFocus()); break;
    case TheifStates::Searching: start_coroutine(DoSearch()); break;
    case TheifStates::Attention: start_coroutine(DoAttention()); break;
    case TheifStates::Catpured: start_coroutine(DoCapture()); break;
  }
  // The count never falls, so this holds on later frames too and puts Catpured back over a late
  // write. The last press, for one, still starts DoAttention, which sets Searching six seconds on;
  // DoSearch then returns because the game is won.
  if (completedButtons == requiredCount) {
    captureBool = true;
    winStateBool = true;
    gameState = GameState::Win;
    theifStates = TheifStates::Catpured;
  }
  if (engine().pointer().pressed()) handle_tap();
}

void RobberyLevel_Manager::handle_tap() {
  const auto hit = engine::pointer_raycast(engine(), engine::LayerMask::default_layers(), kTapReach);
  if (!hit) return;
  // Each position is looked up afresh: a press removes its button from the list.
  for (int i = 0; i < kTappablePositions; ++i) {
    // With five buttons the last two can't be tapped at first; once one of the first three is
    // completed and erased, the fourth moves to index 2 and comes within reach.
    if (i >= static_cast<int>(SOS_Buttons.size())) return;
    engine::GameObject& entry = *SOS_Buttons[static_cast<size_t>(i)];
    engine::Transform* first = entry.transform().child(0);
    if (first && &first->game_object() == hit->game_object) press(entry);
  }
}

void RobberyLevel_Manager::press(engine::GameObject& button) {
  DynamicButton* dynamic = button.get<DynamicButton>();
  if (!dynamic) return;
  // Read before OnClickButton, which clears activated: afterwards it no longer tells a lit button
  // from a dark one.
  const bool was_lit = dynamic->activated;
  dynamic->OnClickButton(completedButton);
  if (!was_lit) {
    // The button's sign shakes: it is not lit (the caps share their look).
    engine::Transform* sign = button.transform().find_child("Plate");
    if (!dynamic->completed) feedback->wrong(sign ? sign->game_object() : button);
  } else {
    feedback->correct(button.transform().position() + glm::vec3(0, 0.5f, 0), "SENT!");
  }
  if (!dynamic->completed) return;
  ++completedButtons;
  std::erase_if(SOS_Buttons, [&](const engine::Ref<engine::GameObject>& b) { return b.get() == &button; });
  theifStates = TheifStates::Attention;
  attentionBool = true;
}

// ------------------------------------------------------------------ radar and buttons

void RobberyLevel_Manager::on_trigger_enter(engine::Collider& other) {
  if (other.game_object().tag != kRadarTag) return;
  thiefRadar = other.game_object();
  onRadar = true;
  OnRadarSpotting();
}

void RobberyLevel_Manager::on_trigger_exit(engine::Collider& other) {
  if (other.game_object().tag != kRadarTag) return;
  // Both flags must be set before the call, for DoMiniGame tests them: with onRadar still true no
  // button would light.
  miniGame = true;
  onRadar = false;
  DoMiniGame();
}

void RobberyLevel_Manager::OnRadarSpotting() {
  for (const auto& button : SOS_Buttons) {
    if (DynamicButton* dynamic = button->get<DynamicButton>()) dynamic->ResetRequiredButton(idleButton);
  }
}

void RobberyLevel_Manager::DoMiniGame() {
  if (!init || !miniGame) return;
  engine::Log::info("Begin Mini Game !!");
  randomCall = engine().random().range(0, static_cast<int>(SOS_Buttons.size()));
  miniGame = false;
  if (onRadar) return;
  if (randomCall < 0 || randomCall >= static_cast<int>(SOS_Buttons.size())) return;  // no button left
  const auto& button = SOS_Buttons[static_cast<size_t>(randomCall)];
  if (DynamicButton* dynamic = button->get<DynamicButton>()) dynamic->ButtonIsRequired(activeButton);
}

// ------------------------------------------------------------------ the robber's sequences

engine::Task RobberyLevel_Manager::DoFocus() {
  if (!focusBool || gameState == GameState::Win) co_return;
  // Cleared before the wait: otherwise each frame of the two seconds would start another run.
  focusBool = false;
  maskedTheif->reset_trigger(Left);
  maskedTheif->reset_trigger(Right);
  maskedTheif->set_trigger(Focus);
  co_await engine::wait_seconds(2.0);
  // DoSearch waits this many seconds before it hands back to DoFocus.
  randomReaction = engine().random().range(2, 4);
  theifStates = TheifStates::Searching;
  searchBool = true;
}

engine::Task RobberyLevel_Manager::DoSearch() {
  if (!searchBool || gameState == GameState::Win) co_return;
  searchBool = false;
  if (!npcSteering.empty()) {
    maskedTheif->reset_trigger(Focus);
    maskedTheif->set_trigger(npcSteering[static_cast<size_t>(engine().random().range(0, static_cast<int>(npcSteering.size())))]);
  }
  engine::Log::info("Steering");
  co_await engine::wait_seconds(randomReaction);
  theifStates = TheifStates::Focus;
  focusBool = true;
}

engine::Task RobberyLevel_Manager::DoAttention() {
  if (!attentionBool || gameState == GameState::Win) co_return;
  attentionBool = false;
  maskedTheif->reset_trigger(Left);
  maskedTheif->reset_trigger(Right);
  maskedTheif->set_trigger(Focus);
  co_await engine::wait_seconds(6.0);
  // Drawn from 0 up, not from 2 up as in DoFocus, so the search after an alarm can be shorter.
  randomReaction = engine().random().range(0, 2);
  theifStates = TheifStates::Searching;
  searchBool = true;
}

engine::Task RobberyLevel_Manager::DoCapture() {
  // There is no test for Win as in the robber's other sequences: captureBool is raised together
  // with Win, so such a test would keep the capture from running.
  if (!captureBool) co_return;
  captureBool = false;
  maskedTheif->reset_trigger(Left);
  maskedTheif->reset_trigger(Right);
  // Empty if the radar never entered the trigger, hence the check.
  if (engine::GameObject* radar = thiefRadar.get()) radar->set_active(false);
  co_await engine::wait_seconds(1.0);
  maskedTheif->set_trigger(Capture);
  co_await engine::wait_seconds(1.0);
  thiefWeapon->set_active(false);
  maskedTheif->apply_root_motion = true;
  FinishLevel();
}

engine::Task RobberyLevel_Manager::applyWinState() {
  if (!winStateBool) co_return;
  winStateBool = false;
  policeSiren->set_active(true);
  policeCharacter->set_active(true);
  co_await engine::wait_seconds(2.0);
  for (const auto& hostage : Hostages) {
    engine::Animator* a = hostage.get();
    // Asking for the state a hostage already plays keeps it playing, so the
    // win sequence started again every frame does not hold the cheer at its
    // first frame.
    if (!a->is_in_state("Win")) a->play("Win");
    // Undoes a slow random speed from AnimationModifier, so the cheer plays at full rate.
    a->speed = 1.0f;
  }
}
