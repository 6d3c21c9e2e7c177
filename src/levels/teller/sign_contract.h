// Contract signing: a customer sits at the counter; the player signs two
// contracts in turn on the signing area. Each valid signature sends its
// contract away and fills the progress bar by half; the second ends the level.
#pragma once

#include "frame/rewarding_level.h"
#include "platform/draw/drawing_canvas.h"
#include "platform/look/character_look.h"

class SignContract_GameManager : public RewardingLevel {
 public:
  bool Init = false;
  bool StartATM = false;
  engine::Ref<engine::GameObject> drawer;
  engine::Ref<engine::DrawingCanvas> drawable;
  bool checkingSignature = false;
  engine::Ref<engine::GameObject> Screen1;
  engine::Ref<engine::GameObject> Contract1;
  engine::Ref<engine::GameObject> Contract2;
  engine::Ref<engine::GameObject> Progress;
  int contractIndex = 0;
  engine::Ref<engine::CharacterLook> Npc;

  SignContract_GameManager();
  void Begin_SignigContracts();

  std::string type_name() const override { return "SignContract_GameManager"; }

 protected:
  void required(engine::RequiredFields& fields) const override;
  void level_start() override;
  void level_update() override;

 private:
  engine::Task Begin();
  engine::Task DrawCheck();
  void RuntimeVerifyCheck();
};
