// Bank robbery: a masked robber holds hostages and keeps looking around; a
// radar that turns with him marks what he watches. Each time it leaves the
// alarm buttons' area one unpressed button lights; tapping it before the radar
// returns completes it and alarms the robber for a while. When every button is
// pressed the police come, the robber is captured and the level pays out.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "components/move_feedback.h"
#include "frame/rewarding_level.h"
#include "platform/anim/animator.h"
#include "platform/render/material.h"

// One alarm button. Its first child carries the pressable collider, the mesh
// whose material shows the button's look and the animator that plays "Buzz".
// While lit, its glow shows: a halo that pulses, so the lit button differs
// from the dark ones by more than its colour.
class DynamicButton : public engine::Component {
 public:
  bool activated = false;
  bool completed = false;
  engine::Ref<engine::GameObject> HandClick;
  engine::Ref<engine::Animator> Buzzer;
  engine::Ref<engine::GameObject> Glow;

  void ButtonIsRequired(const std::shared_ptr<engine::Material>& material);
  void ResetRequiredButton(const std::shared_ptr<engine::Material>& material);
  void OnClickButton(const std::shared_ptr<engine::Material>& material);

  engine::GameObject* back_color() const { return Backcolor.get(); }

 protected:
  void start() override;

 private:
  void show(const std::shared_ptr<engine::Material>& material);
  void glow(bool on);

  engine::Ref<engine::GameObject> Backcolor;
};

// Playback speed and a start delay for a character's animator; BankRobbery
// draws the speed at random so a crowd does not move in step.
class AnimationModifier : public engine::Component {
 public:
  float m_MySliderValue = 1.0f;
  bool OnStartDelay = false;
  float delay = 0.0f;
  bool BankRobbery = false;

 protected:
  void start() override;

 private:
  engine::Task DelayAnimation();

  engine::Ref<engine::Animator> m_Animator;
};

class RobberyLevel_Manager : public RewardingLevel {
 public:
  enum class GameState { OnGoing = 0, Win = 1, Lose = 2 };
  enum class TheifStates { Focus = 0, Searching = 1, Attention = 2, Catpured = 3 };

  // How far a tap's ray reaches.
  static constexpr float kTapReach = 100.0f;
  // Only this many list positions are tested for a tap.
  static constexpr int kTappablePositions = 3;

  bool init = false;
  GameState gameState = GameState::OnGoing;
  TheifStates theifStates = TheifStates::Focus;
  engine::Ref<engine::Animator> maskedTheif;
  engine::Ref<engine::GameObject> thiefWeapon;
  engine::Ref<engine::GameObject> policeCharacter;
  engine::Ref<engine::GameObject> policeSiren;
  std::vector<engine::Ref<engine::Animator>> Hostages;
  std::vector<engine::Ref<engine::GameObject>> SOS_Buttons;
  bool miniGame = false;
  bool onRadar = false;
  int randomCall = 0;
  int randomReaction = 0;
  int requiredCount = 0;
  int completedButtons = 0;
  std::shared_ptr<engine::Material> completedButton;
  std::shared_ptr<engine::Material> activeButton;
  std::shared_ptr<engine::Material> idleButton;
  engine::Ref<MoveFeedback> feedback;  // a sent alarm, a press on a dark button

  RobberyLevel_Manager();
  void InitGame();
  void NPC_Attention();

  engine::GameObject* radar() const { return thiefRadar.get(); }

 protected:
  void required(engine::RequiredFields& fields) const override;
  void level_start() override;
  void level_update() override;
  void on_trigger_enter(engine::Collider& other) override;
  void on_trigger_exit(engine::Collider& other) override;

 private:
  void OnRadarSpotting();
  void DoMiniGame();
  void handle_tap();
  void press(engine::GameObject& button);

  engine::Task DoFocus();
  engine::Task DoSearch();
  engine::Task DoAttention();
  engine::Task DoCapture();
  engine::Task applyWinState();

  engine::Ref<engine::GameObject> thiefRadar;
  std::vector<std::string> npcSteering;
  std::string Right, Left, Focus, Capture;
  bool focusBool = true;
  bool attentionBool = false;
  bool searchBool = false;
  bool captureBool = false;
  bool winStateBool = false;
};
