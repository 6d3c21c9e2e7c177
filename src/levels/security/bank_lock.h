// The vault lock: four digit wheels, each turned one step at a time by an up
// or a down arrow, must be set to a code drawn when the level starts. Once
// they show it the door glows and reads "Press" (and goes back to its locked
// look if a wheel is turned away again); a tap opens the vault, the thief
// inside is caught in the light, and the level pays out. A tap on a wheel's
// drum turns it as the arrow on that side does: up on its upper half, down on
// its lower. On a keyboard
// Left and Right choose a wheel, Up and Down press its arrows, and Enter or
// Space presses the door. The arrows take taps and keys once the camera is in
// at the lock, until the door opens.
#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <vector>

#include "frame/rewarding_level.h"
#include "platform/anim/animator.h"
#include "platform/physics/layers.h"
#include "platform/physics/physics.h"
#include "platform/render/mesh_renderer.h"

// The digit a wheel shows.
class GearNumber : public engine::Component {
 public:
  int currentNumber = 0;

 protected:
  void update() override;
};

// An arrow beside a wheel: each tap turns the wheel one digit up or down.
class GearInput : public engine::Component {
 public:
  engine::Ref<GearNumber> gearNumber;
  engine::Ref<engine::GameObject> digitsGear;
  bool Up = false;
  bool Down = false;
  glm::vec3 Rotate_Up{0.0f};
  glm::vec3 Rotate_Down{0.0f};

  GearInput();
  void OnClick_DigitGear();
  // The wheel is at the end this arrow turns it to: a tap does nothing.
  bool at_stop() const;
};

class BankLock_GameManager : public RewardingLevel {
 public:
  // How long after the door starts to swing in the thief shows: by then its
  // edge has passed where he stands, so he shows in the open doorway against
  // the dark room, never in front of the still half-closed door.
  static constexpr double kThiefAfterOpen = 1.1;

  bool Init = false;
  bool StartBank = false;
  engine::Ref<engine::GameObject> Screen1;
  engine::Ref<engine::Animator> cam;
  engine::Ref<engine::TextMesh> passCode;
  int digit1 = 0;
  int digit2 = 0;
  int digit3 = 0;
  int digit4 = 0;
  engine::LayerMask hitLayers;
  std::vector<engine::Ref<GearNumber>> gearDigits;
  bool checkingPassCode = false;
  engine::Ref<engine::TextMesh> doorText;
  engine::Ref<engine::MeshRenderer> doorEmission;
  engine::Ref<engine::Animator> vaultDoor;
  engine::Ref<engine::GameObject> Thief;
  bool passedDigitGears = false;
  // What shows which wheel the arrow keys turn, one per wheel, inactive
  // until a wheel is chosen.
  std::vector<engine::Ref<engine::GameObject>> chosenMarks;
  // The line on the door that says to tap it, shown while the door can be
  // opened (optional).
  engine::Ref<engine::GameObject> doorTip;

  BankLock_GameManager();
  void Begin_Unlocking();

  // The code as the four digits, for the scene's hints.
  int code_digit(int i) const;
  // The wheel the arrow keys turn; -1 before Left or Right chose one.
  int chosen_wheel() const { return chosenWheel; }
  // The arrow a tap on a wheel's drum stands for: the up arrow on the drum's
  // upper half, the down arrow on its lower; none off the drums.
  GearInput* arrow_for_drum(const engine::RaycastHit& hit) const;

 protected:
  void required(engine::RequiredFields& fields) const override;
  void level_start() override;
  void level_update() override;

 private:
  int chosenWheel = -1;
  bool opening = false;  // the door's tap taken: the end sequence runs
  // The door's look while locked, put back when a wheel leaves the code.
  std::string lockedText;
  glm::vec4 lockedGlow{0.0f, 0.0f, 0.0f, 1.0f};
  engine::Task Begin();
  void handle_keys();
  void choose_wheel(int wheel);
  GearInput* arrow_of(int wheel, bool up) const;
  void Runtime_CheckPassCode();
  void show_ready(bool ready);
  void set_arrows_live(bool live);
  void open_door();
  engine::Task EndingGame();
};
