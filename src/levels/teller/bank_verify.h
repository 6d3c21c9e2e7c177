// The customer verification: three customers come to the counter in turn;
// each shows a passport (photo, name) and an invoice (name, amount). The green
// button passes papers whose two names are the same, the red one rejects
// papers whose names differ; only the right button does anything. It stamps
// the invoice, the customer reacts, turns and walks off to the matching side,
// and the next customer walks in. After the third customer the level logs
// "game_finished" and shows a panel whose control goes on to the next level;
// this level pays no reward.
#pragma once

#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/instance_slot.h"
#include "platform/core/ref.h"
#include "platform/core/task.h"

namespace Tollbrook {

// One customer's papers, on the customer's own object.
class Customer : public engine::Component {
 public:
  std::string CustomerPassportName;
  std::string CustomerPassportImage;  // photo name under "BankVerify/Characters/"
  std::string CustomerInvoiceName;
  std::string CustomerInvoiceMoney;

  // The quarter turn's completion comes here; the level walks the customer
  // off itself, so the customer only has to take the call.
  Customer() { bind("doMove", [] {}); }

  std::string type_name() const override { return "Customer"; }
};

class BankVerify : public engine::Component {
 public:
  // This engine's BankVerify, registered in awake.
  static engine::Ref<BankVerify> Instance(const engine::Engine& game) { return engine::instance_of<BankVerify>(game); }
  static constexpr const char* kCharactersPath = "BankVerify/Characters/";
  static constexpr double kStampMeetsPaper = 0.45;  // seconds into the stamp's move
  static constexpr const char* kCorrectInvoice = "BankVerify/Passport&Invoice/correctInvoice";
  static constexpr const char* kIncorrectInvoice = "BankVerify/Passport&Invoice/incorrectInvoice";
  static constexpr int kLastCustomer = 2;

  std::vector<engine::Ref<engine::GameObject>> Customers;
  engine::Ref<engine::GameObject> CustomerMiddlePosition;
  engine::Ref<engine::GameObject> CustomerIncorrectPosition;
  engine::Ref<engine::GameObject> CustomerCorrectPosition;
  engine::Ref<engine::GameObject> StampObject;
  engine::Ref<engine::GameObject> PassportBackground;
  engine::Ref<engine::GameObject> PassportName;
  engine::Ref<engine::GameObject> PassportFace;
  engine::Ref<engine::GameObject> InvoiceBackground;
  engine::Ref<engine::GameObject> InvoiceName;
  engine::Ref<engine::GameObject> InvoiceMoney;
  engine::Ref<engine::GameObject> InvoiceAccepted;
  engine::Ref<engine::GameObject> InvoiceRejected;
  engine::Ref<engine::GameObject> VerifyMessage;
  engine::Ref<engine::GameObject> VerifyCorrectGreenButton;
  engine::Ref<engine::GameObject> VerifyInorrectRedButton;
  engine::Ref<engine::GameObject> VerifyWhiteHand;
  std::vector<engine::Ref<engine::GameObject>> PersonIcons;
  engine::Ref<engine::GameObject> Dust;
  // Shown after the last customer; its control calls Continue.
  engine::Ref<engine::GameObject> ContinuePanel;

  BankVerify();

  void GamePlay(int i);
  void Pass(const std::string& ButtonType);
  void afterPlayerMove(const engine::Value& cmpParams);
  void doMove();
  // The continue panel's control: the next level in build order.
  void Continue();

  const std::string& verify_state() const { return CurrentVerifyState; }
  int customer_no() const { return CurrentCustomerNo; }
  // A verdict sequence is running (from the right press to the desk's clearing).
  bool judging() const { return judging_; }
  // Presses that were not the right verdict for papers on the desk, for feedback.
  int wrong_presses() const { return wrong_presses_; }
  int right_presses() const { return right_presses_; }

  std::string type_name() const override { return "BankVerify"; }

 protected:
  void required(engine::RequiredFields& fields) const override;
  void awake() override;

 private:
  void gameStart(int i);
  void CustomerMove(engine::GameObject& customer, float time, float delay, std::vector<glm::vec3> Points,
                    const std::string& nextFunction, engine::GameObject& MoveCustomer, const std::string& AnimationName);
  static void CustomerAnimation(engine::GameObject* customer, const std::string& AnimationName);
  static void HandAnimation(engine::GameObject* hand, const std::string& AnimationName);
  static void StampAnimation(engine::GameObject* stamp, const std::string& AnimationName);
  void CustomerRotate(engine::GameObject& customer);
  engine::Task showPassportInvoice(int i);
  engine::Task StampThump();  // the stamp is heard as it meets the paper
  engine::Task HiddenObject(engine::Ref<engine::GameObject> obj, float delayTime);
  engine::Task StampDelay(float delayTime);
  engine::Task CustomerDelay(float delayTime);
  engine::Task CustomerVerifiedDelay(float delayTime);

  engine::GameObject* current_customer() const;
  // Fills CurvePoints with the walk from the customer to the marker.
  void walk_path(const engine::GameObject& customer, const engine::Ref<engine::GameObject>& marker);
  void walk_off(float time);

  std::vector<glm::vec3> CurvePoints;
  std::string CurrentVerifyState = "uncheck";
  int CurrentCustomerNo = 0;
  bool judging_ = false;
  int wrong_presses_ = 0;
  int right_presses_ = 0;
};

}  // namespace Tollbrook
