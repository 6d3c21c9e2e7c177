// What the verification shows a new player: the two names to compare glow
// until the first verdict; a press of the wrong button shakes the papers,
// buzzes and says why for a moment; the right one chimes and the stamp thumps.
#pragma once

#include "levels/teller/bank_verify.h"

class VerifyHint : public engine::Component {
 public:
  engine::Ref<Tollbrook::BankVerify> manager;
  std::vector<engine::Ref<engine::GameObject>> nameGlows;  // behind the passport name and the invoice name
  engine::Ref<engine::GameObject> papers;                  // shaken on a wrong press
  engine::Ref<engine::GameObject> wrongNote;               // "Look again" card

  std::string type_name() const override { return "VerifyHint"; }

 protected:
  void update() override;

 private:
  int wrong_seen_ = 0;
  int right_seen_ = 0;
  float shake_left_ = 0.0f;
  float note_left_ = 0.0f;
  float stamp_in_ = -1.0f;
  float time_ = 0.0f;
  glm::vec3 rest_{0.0f};
  bool rest_known_ = false;
  std::vector<glm::vec3> glow_scales_;
};
