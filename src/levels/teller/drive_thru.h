// The drive-through cashier: a car comes to the window, the driver sends a
// check through the tube; the player signs it, then pays its amount by
// tapping banknotes that fly into the tray and are counted off the amount
// due as they land. Paid exactly, the tube goes back and the car leaves; the
// third paid car ends the level. Paying more than is due shows the failure
// panel, whose control starts the level again.
#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <vector>

#include "components/selectable_cash_controller.h"
#include "components/sample_sign_controller.h"
#include "components/signature_pen.h"
#include "frame/rewarding_level.h"
#include "platform/core/instance_slot.h"
#include "platform/draw/drawing_canvas.h"
#include "platform/core/scene.h"
#include "platform/look/character_look.h"
#include "platform/render/mesh_renderer.h"

namespace engine {
class Animator;
}

namespace Tollbrook {

class DriveThruMgr : public RewardingLevel, public SignaturePen {
 public:
  // This engine's DriveThruMgr, registered in awake.
  static engine::Ref<DriveThruMgr> Instance(const engine::Engine& game) { return engine::instance_of<DriveThruMgr>(game); }
  static constexpr int kLastRound = 3;

  engine::Ref<engine::GameObject> carStartPosition;
  engine::Ref<engine::GameObject> carStopPosition;
  engine::Ref<engine::GameObject> carEndPosition;
  engine::Ref<engine::GameObject> car;
  engine::Ref<engine::GameObject> cashier;
  engine::Ref<engine::Animator> customerAnimator;
  engine::Ref<engine::TextMesh> registerText;
  engine::Ref<engine::TextMesh> checkName;
  engine::Ref<engine::TextMesh> checkAmount;
  int clientBillAmount = 0;
  int currentAmount = 0;
  std::vector<std::string> nameList;
  engine::Ref<engine::DrawingCanvas> drawable;
  bool isSelectingCash = false;
  engine::Ref<SampleSignController> currentSignController;
  std::vector<engine::Ref<SelectableCashController>> selectableCashControllers;
  std::vector<engine::Prefab> cash;  // templates, parallel to cashUnits
  std::vector<int> cashUnits;
  engine::Ref<engine::GameObject> billParent;
  engine::Ref<engine::GameObject> uiContent;
  engine::Ref<engine::GameObject> failed;
  engine::Ref<engine::CharacterLook> Npc;
  int roundIndex = 0;

  DriveThruMgr();

  void NewRound();
  void CarStopped();
  void PassCar();
  void Check();
  void CashStopped(engine::GameObject* landed);

  // The note to tap first (the largest that does not pay more than is due),
  // once the check is signed and until a note is tapped; null otherwise.
  engine::GameObject* next_note() const;
  // The amount due reads in this colour below zero (as it was built above).
  glm::vec4 overColour{0.95f, 0.25f, 0.2f, 1.0f};

  // Notes tapped with a value the counter does not pay out (warned once).
  int unknown_taps() const { return unknown_taps_; }
  int notes_launched() const { return launched_; }
  // What the till shows as still due: the amount with the notes in the air
  // already taken off, so each tap shows at once (a landing confirms it).
  int shown_due() const { return currentAmount - in_flight_; }

  std::string type_name() const override { return "DriveThruMgr"; }

 protected:
  void required(engine::RequiredFields& fields) const override;
  void awake() override;
  void level_start() override;

 private:
  void DrawableMousePressed(engine::Object* sender, const engine::PenEventArgs& e);
  void DrawableMouseReleased(engine::Object* sender, const engine::PenEventArgs& e);
  void DriveThruMgr_CashClicked(engine::Object* sender, const CashClickedEventArgs& e);
  void set_trigger_on_cashier(const char* trigger);
  void show_due();

  std::vector<glm::vec3> curvePoints;
  std::vector<engine::Connection> connections_;
  int unknown_taps_ = 0;
  int launched_ = 0;
  int in_flight_ = 0;  // the value of the notes launched this round and not landed yet
  glm::vec4 due_colour_{1.0f};
};

}  // namespace Tollbrook
