// The account login: the login page types a hidden password by itself and
// shows its button; after it, a five-digit verification code is shown and the
// player types it on a 3D keypad. Enter, usable only once the code is right,
// opens the account page, where an incoming transfer of 600 lifts the balance
// from 129 to 729, and the level pays out.
#pragma once

#include <string>
#include <vector>

#include "frame/rewarding_level.h"
#include "platform/anim/animator.h"
#include "platform/physics/layers.h"
#include "platform/ui/graphic.h"

class PressCap;

// The incoming transfer's label on the account page.
class AddedTransaction : public engine::Component {
 public:
  int amount = 0;
  engine::Ref<engine::Text> desc;

 protected:
  void update() override;
};

class BankAccount_GameManager : public RewardingLevel {
 public:
  // The fixed values of the level.
  static constexpr int kCodeDigits = 5;
  static constexpr int kCompareFromSlot = 4;
  static constexpr int kLastSlot = 4;  // the cursor's limit: a digit past it types nothing
  static constexpr int kStartBalance = 129;
  static constexpr int kTransfer = 600;
  static constexpr const char* kPasswordDot = "\u25CF";

  bool Init = false;
  bool StartATM = false;
  engine::Ref<engine::GameObject> Screen1;
  engine::Ref<engine::GameObject> Screen2;
  engine::Ref<engine::Text> passCode;
  engine::Ref<engine::Animator> loginFrameUI;
  engine::Ref<engine::Animator> loginButtonUI;
  engine::Ref<engine::GameObject> spinner;
  std::vector<int> arr_pinCode;
  std::string passcode_str;
  std::string input_pinCode;
  engine::Ref<engine::GameObject> Screen3;
  engine::Ref<engine::Animator> keyboard;
  engine::Ref<engine::Text> lastVerification;
  engine::Ref<engine::Text> printedInput;
  bool passIsReady = false;
  engine::LayerMask hitLayers;
  engine::Ref<engine::GameObject> Enter_keyCap;
  int slotIndex = 0;
  bool passedLastCode = false;
  engine::Ref<engine::GameObject> spinner2;
  // The verification page's lines that ask for the pad ("type on the PIN
  // pad", "press ENTER"): they go with the pad once ENTER is taken, so the
  // page never asks for a pad that is not there (optional).
  std::vector<engine::Ref<engine::GameObject>> padPrompts;
  engine::Ref<engine::GameObject> Screen4;
  int currentAccountBalance_value = 0;
  engine::Ref<engine::Text> currentAccountBalance;
  engine::Ref<AddedTransaction> addedTransaction;

  BankAccount_GameManager();
  void BeginATM();
  void DisplayAccountInfo();

 protected:
  void required(engine::RequiredFields& fields) const override;
  void level_start() override;
  void level_update() override;

 private:
  engine::Task Begin();
  engine::Task EnableScreen3();
  void InsertKeyPressToATM(int keypress);
  void InsertEscToATM();
  void RuntimeValidate_PinCode();
  void InsertEnterToATM();
  engine::Task EndingLevel();
  void handle_keypad();
  bool press_key(PressCap& key);
  void animate_balance();
  void pad_out(bool out);

  int totalSum = 0;
  bool code_requested_ = false;  // the login button works once: one code per level
};
