// The ATM withdrawal: the player starts the machine, walks up to it and
// watches the card go in (the screen wakes then), types the four-digit PIN
// shown on the screen on the 3D keypad, signs the
// check that comes out, then types the amount written on it. Confirming the
// amount pays out and ends the level.
//
// The keypad protocol: a tap is a ray against the keys' layers; once four
// digits have been typed the next digit only moves the cursor back to the
// fourth slot, while Enter and Esc act at once. The keys take taps only while
// a screen asks for digits: not during the card's way in, nor while the
// check is out to be signed.
#pragma once

#include <vector>

#include "components/move_feedback.h"
#include "frame/rewarding_level.h"
#include "platform/draw/drawing_canvas.h"
#include "platform/physics/layers.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"

class PressCap;

class ATM_GameManager : public RewardingLevel {
 public:
  static constexpr int kLastPinSlot = 3;  // the cursor's limit

  bool Init = false;
  bool StartATM = false;
  engine::Ref<engine::GameObject> CardInsertion;
  engine::Ref<engine::GameObject> Pointer;
  engine::Ref<engine::GameObject> gameTip;
  engine::Ref<engine::Camera> camera;
  engine::Ref<engine::TextMesh> pinCode;
  engine::Ref<engine::TextMesh> screenTitle;  // the PIN screen's heading: what the player does now
  engine::LayerMask hitLayers;
  engine::Ref<engine::GameObject> check;
  engine::Ref<engine::DrawingCanvas> drawable;
  engine::Ref<engine::GameObject> drawer;
  int slotIndex = 0;
  std::vector<int> arr_pinCode;
  std::vector<engine::Ref<engine::TextMesh>> arr_pinSlots;
  bool passedPinCode = false;
  engine::Ref<engine::GameObject> Enter_keyCap;
  bool checkingSignature = false;
  engine::Ref<engine::GameObject> Screen1;
  engine::Ref<engine::GameObject> Screen2;
  engine::Ref<engine::TextMesh> pinCode2;
  std::vector<char> arr_pinCode2;
  std::vector<engine::Ref<engine::TextMesh>> arr_pinSlots2;
  engine::Ref<engine::GameObject> MoneyWithdrawVFX;
  engine::Ref<MoveFeedback> feedback;  // the dark Enter key tapped, the PIN passed, the cash out

  ATM_GameManager();
  void BeginATM() { StartATM = true; }

  std::string type_name() const override { return "ATM_GameManager"; }

 protected:
  void required(engine::RequiredFields& fields) const override;
  void level_start() override;
  void level_update() override;

 private:
  // One press on the keypad; false when the tap ends the frame's work.
  bool KeypadTap();
  // One press of a key, tapped or typed; false when it ends the frame.
  bool press_key(PressCap& key);
  bool keys_live() const;
  void keys_in_reach(bool near);
  engine::Task InsertingCard();
  void OperateTheATM() { GeneratePinCode(); }
  void GeneratePinCode();
  void InsertKeyPressToATM(int keypress);
  void InsertEscToATM();
  void InsertEnterToATM();
  void RuntimeValidate_PinCode();
  engine::Task DrawCheck();
  void RuntimeVerifyCheck();
  engine::Task EnterWithdrawalValue();

  PressCap* enter_key() const;
  bool shown(const engine::Ref<engine::GameObject>& screen) const;
};
