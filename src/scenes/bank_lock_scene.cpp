#include "scenes/bank_lock_scene.h"

#include "components/reduced_motion.h"
#include "components/upright_pose.h"

#include <cmath>
#include <memory>

#include "frame/game_layers.h"
#include "levels/security/bank_lock.h"
#include "levels/security/vault_hints.h"
#include "platform/anim/animator.h"
#include "platform/look/character_look.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "scenes/hint.h"
#include "scenes/kit.h"

namespace scenes {

using namespace kit;
using engine::GameObject;
using engine::Mesh;

namespace {

constexpr float kDoorRadius = 1.5f;
constexpr glm::vec3 kDoorCentre{0.0f, 1.7f, 0.0f};
constexpr float kDoorFront = -0.17f;  // the door's face, towards the camera
constexpr float kLockY = 1.45f;       // height of the wheels' axles
constexpr float kWheelRadius = 0.3f;
constexpr float kWheelSpacing = 0.44f;
// Degrees of one digit on a wheel: the ten digits take ten of twelve places
// round the rim, and the two left between 9 and 0 hold the wheel's stop, so
// a wheel plainly does not turn round from 9 to 0.
constexpr float kDigitStep = 30.0f;
const glm::vec3 kCameraFar{0.0f, 1.75f, -7.6f};
// Near enough for the arrows to take a fingertip, far enough for the code,
// the door's label and the line under the lock to show with the wheels on
// every screen shape.
const glm::vec3 kCameraNear{0.0f, 1.85f, -3.4f};
// Upright, the far view stands this much nearer: framed for a square, the
// door would fill only half an upright phone's width out there.
const glm::vec3 kUprightNearer{0.0f, 0.0f, 2.6f};

constexpr glm::vec4 kSteel = hex("#7d8a96");
constexpr glm::vec4 kSteelDark = hex("#4b5661");
constexpr glm::vec4 kBrass = hex("#d9a441");

glm::vec3 wheel_position(int i) {
  return {(static_cast<float>(i) - 1.5f) * kWheelSpacing, kLockY, kDoorFront - 0.16f};
}

// A chevron pointing up or down, made of two bars, with a tap area larger
// than its picture so a fingertip finds it.
GameObject& arrow(engine::Engine& e, std::string name, glm::vec3 at, bool up) {
  GameObject& root = e.create(std::move(name));
  root.layer = game_layers::VaultLock;
  root.transform().local_position = at;
  root.add<engine::BoxCollider>(glm::vec3(0.42f, 0.36f, 0.2f));
  squash_on_press(root);  // the chevron flattens under the finger
  const float tilt = up ? 35.0f : -35.0f;
  for (float side : {-1.0f, 1.0f}) {
    GameObject& bar = primitive(e, "Bar", Mesh::Box, {side * 0.075f, 0, 0}, {0.2f, 0.055f, 0.05f}, kBrass, &root);
    bar.transform().set_local_euler({0, 0, side * -tilt});
  }
  return root;
}

// A digit wheel: a drum with the digits 0 to 9 round its rim and its stop
// between 9 and 0. Digit k sits k steps below the front, so each step up
// rolls the next digit into view.
GameObject& wheel(engine::Engine& e, int i, GearNumber*& number) {
  GameObject& mount = e.create("gearDigits[" + std::to_string(i) + "]");
  mount.transform().local_position = wheel_position(i);
  number = &mount.add<GearNumber>();
  // The drum takes taps too: its upper half turns it up, its lower half down.
  mount.layer = game_layers::VaultLock;
  mount.add<engine::BoxCollider>(glm::vec3(0.3f, kWheelRadius * 2, kWheelRadius * 2));
  GameObject& drum = e.create("Drum", &mount);
  primitive(e, "Rim", Mesh::Cylinder, {0, 0, 0}, {kWheelRadius * 2, 0.16f, kWheelRadius * 2}, hex("#f1ede4"), &drum)
      .transform()
      .set_local_euler({0, 0, 90});
  for (int k = 0; k < 10; ++k) {
    // Turned back by k steps from the front (0, 0, -r).
    const float step = -kDigitStep * static_cast<float>(k);
    const float a = glm::radians(step);
    const float r = kWheelRadius * 1.02f;
    label3d(e, "Digit" + std::to_string(k), std::to_string(k), {0, r * engine::same_sin(a), -r * engine::same_cos(a)},
            {step, 0, 0}, 0.22f, palette::ink, &drum);
  }
  // The stop: a red block filling the two places past 9 (above 0 at the front).
  const float stop = glm::radians(1.5f * kDigitStep);
  GameObject& block = primitive(e, "Stop", Mesh::Box, {0, kWheelRadius * engine::same_sin(stop), -kWheelRadius * engine::same_cos(stop)},
                                {0.17f, 0.2f, 0.04f}, hex("#c0392b"), &drum);
  block.transform().set_local_euler({1.5f * kDigitStep, 0, 0});
  // A window round the front digit: bars above and below it.
  for (float y : {-0.135f, 0.135f}) {
    primitive(e, "Window", Mesh::Box, {0, y, -kWheelRadius - 0.02f}, {0.22f, 0.025f, 0.02f}, hex("#c0392b"), &mount);
  }
  return mount;
}

// The round door on its hinge, with the lock panel, the handle, the bolts,
// the glowing frame and the label that turns to "Press".
GameObject& door(engine::Engine& e, BankLock_GameManager& manager) {
  GameObject& hinge = e.create("vaultDoor");
  hinge.transform().local_position = kDoorCentre + glm::vec3(-kDoorRadius, 0, 0);
  auto& animator = hinge.add<engine::Animator>();
  animator.add_state("Closed", std::make_shared<engine::AnimationClip>("Closed", 0.0f));
  auto open = std::make_shared<engine::AnimationClip>("Open", 1.6f);
  open->euler("", {{0.0f, {0, 0, 0}}, {0.5f, {0, -20, 0}}, {1.6f, {0, -105, 0}}});
  animator.add_state("Open", open);
  manager.vaultDoor = animator;

  GameObject& body = primitive(e, "Door", Mesh::Cylinder, {kDoorRadius, 0, 0}, {kDoorRadius * 2, 0.15f, kDoorRadius * 2},
                               kSteel, &hinge);
  body.transform().set_local_euler({90, 0, 0});
  body.layer = game_layers::VaultLock;
  // Taps land on the lock, its label and the line under it: the door's
  // middle, whole on the screen once the camera is in.
  body.add<engine::BoxCollider>(glm::vec3(0.74f, 2.0f, 0.82f));
  must_touch(body);
  for (int b = 0; b < 12; ++b) {
    const float a = glm::radians(30.0f * static_cast<float>(b));
    primitive(e, "Bolt", Mesh::Sphere,
              {kDoorRadius + engine::same_cos(a) * kDoorRadius * 0.92f, engine::same_sin(a) * kDoorRadius * 0.92f,
               kDoorFront + 0.01f},
              glm::vec3(0.12f), kBrass, &hinge);
  }

  // The lock panel: a dark plate whose frame glows when the code is set.
  const float panel_y = kLockY - kDoorCentre.y;
  GameObject& glow = primitive(e, "doorEmission", Mesh::Box, {kDoorRadius, panel_y + 0.05f, kDoorFront - 0.02f},
                               {2.05f, 1.45f, 0.04f}, kSteelDark, &hinge);
  glow.get<engine::MeshRenderer>()->material->set_color("_EmissionColor", {0, 0, 0, 1});
  manager.doorEmission = glow.get<engine::MeshRenderer>();
  primitive(e, "Panel", Mesh::Box, {kDoorRadius, panel_y + 0.05f, kDoorFront - 0.05f}, {1.9f, 1.3f, 0.04f},
            hex("#2a3139"), &hinge);

  // The handle: three spokes round a hub, below the lock.
  GameObject& handle = e.create("Handle", &hinge);
  handle.transform().local_position = {kDoorRadius, -1.22f, kDoorFront - 0.06f};
  primitive(e, "Hub", Mesh::Cylinder, {0, 0, 0}, {0.22f, 0.05f, 0.22f}, kBrass, &handle).transform().set_local_euler({90, 0, 0});
  for (int s = 0; s < 3; ++s) {
    GameObject& spoke = e.create("Spoke", &handle);
    spoke.transform().set_local_euler({0, 0, 120.0f * static_cast<float>(s) + 90.0f});
    primitive(e, "Bar", Mesh::Box, {0.15f, 0, 0}, {0.3f, 0.05f, 0.05f}, kBrass, &spoke);
    primitive(e, "Knob", Mesh::Sphere, {0.3f, 0, 0}, glm::vec3(0.1f), kBrass, &spoke);
  }

  GameObject& label = label3d(e, "doorText", "LOCKED", {kDoorRadius, 1.17f, kDoorFront - 0.01f}, 0.34f,
                              palette::paper, &hinge);
  manager.doorText = label.get<engine::TextMesh>();
  must_read(label);
  // Under the lock once the code is set: what to do next. Between the lock
  // panel and the handle there is no room, so it stands out in front of the
  // handle's top, where neither covers it.
  GameObject& tip = label3d(e, "doorTip", "Tap the door to open it", {kDoorRadius, -1.0f, kDoorFront - 0.14f}, 0.16f,
                            palette::paper, &hinge);
  tip.set_active(false);
  manager.doorTip = tip;
  must_read(tip);
  return hinge;
}

// The strong room behind the door: a dark opening in the wall, shelves of gold
// and the thief, who shows when the door swings open.
void strong_room(engine::Engine& e, BankLock_GameManager& manager) {
  primitive(e, "Wall", Mesh::Box, {0, 6.0f, 0.4f}, {40, 12, 0.3f}, palette::wall);
  primitive(e, "Frame", Mesh::Cylinder, {0, kDoorCentre.y, 0.23f}, {kDoorRadius * 2.3f, 0.01f, kDoorRadius * 2.3f}, kSteelDark)
      .transform()
      .set_local_euler({90, 0, 0});
  primitive(e, "Floor", Mesh::Plane, {0, 0, -5}, {4.0f, 1, 1.2f}, hex("#b9b1a6"));
  primitive(e, "Opening", Mesh::Cylinder, {0, kDoorCentre.y, 0.2f}, {kDoorRadius * 2.05f, 0.01f, kDoorRadius * 2.05f},
            hex("#141a20"))
      .transform()
      .set_local_euler({90, 0, 0});
  for (int row = 0; row < 2; ++row) {
    for (int bar = 0; bar < 5; ++bar) {
      primitive(e, "GoldBar", Mesh::Box, {-0.8f + 0.4f * static_cast<float>(bar), 1.2f + 0.9f * static_cast<float>(row), 0.12f},
                {0.32f, 0.14f, 0.1f}, palette::gold);
    }
  }
  GameObject& thief = engine::make_character(e, nullptr, {.name = "Thief", .position = {0.35f, 0.3f, 0.0f}, .yaw = 180.0f});
  // A bandit's scarf over the face.
  primitive(e, "Mask", Mesh::Cylinder, {0, 1.715f, 0}, {0.31f, 0.03f, 0.31f}, palette::ink, &thief);
  primitive(e, "Sack", Mesh::Sphere, {0.45f, 0.9f, 0.1f}, glm::vec3(0.5f), hex("#a48a62"), &thief);
  thief.set_active(false);
  manager.Thief = thief;
}

// Upright, carries the rig nearer by `offset` in the share the camera under
// it stands out from its near place towards its far one: all of it in the
// far view, none at the lock, where the door already fills the width. Read
// from the camera's place each frame, so it holds whichever way the screen
// is turned and whatever the camera's animator plays.
class UprightNearer : public engine::Component {
 public:
  engine::Ref<engine::Transform> camera;
  glm::vec3 near{0.0f}, far{0.0f}, offset{0.0f};

 protected:
  void update() override {
    const engine::Transform* view = camera.get();
    float share = 0.0f;
    if (view && screen_upright(engine()) && far.z != near.z) {
      share = glm::clamp((view->local_position.z - near.z) / (far.z - near.z), 0.0f, 1.0f);
    }
    transform().local_position = offset * share;
  }
};

// The camera on a rig that moves in to the lock and back out.
void camera_rig(engine::Engine& e, BankLock_GameManager& manager) {
  GameObject& rig = e.create("cam");
  GameObject& view = camera(e, kCameraFar, {4, 0, 0}, 46);
  light(view, looks::security);
  // Framed for a square: held upright, the round door still fills the width.
  view.get<engine::Camera>()->design_aspect = 1.0f;
  view.transform().set_parent(&rig.transform(), false);
  auto in = std::make_shared<engine::AnimationClip>("In", 1.2f);
  in->position("Main Camera", {{0.0f, kCameraFar}, {1.2f, kCameraNear}}).euler("Main Camera", {{0.0f, {4, 0, 0}}, {1.2f, {0, 0, 0}}});
  auto out = std::make_shared<engine::AnimationClip>("Out", 1.0f);
  out->position("Main Camera", {{0.0f, kCameraNear}, {1.0f, kCameraFar}}).euler("Main Camera", {{0.0f, {0, 0, 0}}, {1.0f, {4, 0, 0}}});
  auto& animator = rig.add<engine::Animator>();
  rig.add<ReducedMotion>();  // the sweep to the door and back
  animator.add_state("Idle", std::make_shared<engine::AnimationClip>("Idle", 0.0f));
  animator.add_state("In", in);
  animator.add_state("Out", out);
  manager.cam = animator;
  auto& nearer = rig.add<UprightNearer>();
  nearer.camera = view.transform();
  nearer.near = kCameraNear;
  nearer.far = kCameraFar;
  nearer.offset = kUprightNearer;
}

}  // namespace

void build_bank_lock_scene(engine::Engine& e) {
  // The hints come first: on a tap they see the wheels before the tap turns them.
  GameObject& hints_object = e.create("VaultHints");
  auto& hints = hints_object.add<VaultHints>();

  GameObject& manager_object = e.create("BankLock_GameManager");
  auto& manager = manager_object.add<BankLock_GameManager>();
  manager.hitLayers = engine::LayerMask::of({game_layers::VaultLock});
  hints.manager = manager;

  camera_rig(e, manager);
  strong_room(e, manager);
  GameObject& hinge = door(e, manager);

  // The code, on a note taped to the door above the lock.
  primitive(e, "CodeNote", Mesh::Box, {kDoorRadius, 0.75f, kDoorFront - 0.03f}, {1.8f, 0.36f, 0.02f}, hex("#fff3a8"), &hinge)
      .transform()
      .set_local_euler({0, 0, -2});
  GameObject& code = label3d(e, "passCode", "Code = ", {kDoorRadius, 0.75f, kDoorFront - 0.05f}, {0, 0, -2}, 0.29f,
                             palette::ink, &hinge);
  manager.passCode = code.get<engine::TextMesh>();
  must_read(code);

  // The wheels with their arrows and lamps; they ride on the door.
  for (int i = 0; i < 4; ++i) {
    GearNumber* number = nullptr;
    GameObject& mount = wheel(e, i, number);
    mount.transform().set_parent(&hinge.transform(), true);
    manager.gearDigits.push_back(number);
    const glm::vec3 at = wheel_position(i);
    const struct {
      const char* name;
      float dy;
      bool up;
    } arrows[] = {{"UpArrow", 0.5f, true}, {"DownArrow", -0.5f, false}};
    for (const auto& a : arrows) {
      GameObject& arrow_object = arrow(e, std::string(a.name) + "[" + std::to_string(i) + "]", at + glm::vec3(0, a.dy, 0.08f), a.up);
      arrow_object.transform().set_parent(&hinge.transform(), true);
      auto& input = arrow_object.add<GearInput>();
      input.gearNumber = *number;
      input.digitsGear = mount.transform().find_child("Drum")->game_object();
      input.Up = a.up;
      input.Down = !a.up;
      input.Rotate_Up = {kDigitStep, 0, 0};
      input.Rotate_Down = {-kDigitStep, 0, 0};
      must_touch(arrow_object);
    }
    // Lit behind the wheel the arrow keys turn.
    GameObject& mark = primitive(e, "chosenMarks[" + std::to_string(i) + "]", Mesh::Box, {0, 0, 0.12f},
                                 {kWheelRadius * 1.3f, kWheelRadius * 2.9f, 0.02f}, kBrass, &mount);
    mark.get<engine::MeshRenderer>()->material = engine::Material::unlit(hex("#ffd54a"));
    mark.set_active(false);
    manager.chosenMarks.push_back(mark);
    GameObject& lamp = primitive(e, "Lamp[" + std::to_string(i) + "]", Mesh::Sphere, at + glm::vec3(0, 0.67f, 0.07f),
                                 glm::vec3(0.09f), hex("#40464d"));
    lamp.transform().set_parent(&hinge.transform(), true);
    hints.lamps.push_back(lamp.get<engine::MeshRenderer>());
  }

  // The kit's hints: a ring throbbing round the first up arrow (where to
  // begin) until a wheel turns; the door's label throbbing once it reads "Press".
  GameObject& pulse = primitive(e, "HintRing", Mesh::Cylinder, wheel_position(0) + glm::vec3(0, 0.5f, 0.02f),
                                {0.42f, 0.01f, 0.42f}, glm::vec4(1, 1, 1, 0.5f));
  pulse.get<engine::MeshRenderer>()->material = engine::Material::unlit(glm::vec4(1.0f, 0.95f, 0.6f, 0.55f));
  pulse.transform().set_local_euler({90, 0, 0});
  pulse.transform().set_parent(&hinge.transform(), true);
  engine::Ref<BankLock_GameManager> level(&manager);
  engine::Ref<GameObject> first_arrow(e.find("UpArrow[0]"));
  Hint& begin = kit::hint(e, "ArrowHint", Hint::Motion::Pulse, [level, first_arrow] {
    return HintStep{level && level->Init && !level->passedDigitGears ? first_arrow.get() : nullptr};
  });
  begin.marker = pulse;
  begin.follow = false;
  begin.throb = 0.12f;
  begin.period = 1.05f;
  begin.until_taken = true;  // the first wheel turned
  Hint& open = kit::hint(e, "DoorHint", Hint::Motion::Pulse, [level] {
    engine::TextMesh* label = level && level->passedDigitGears ? level->doorText.get() : nullptr;
    return HintStep{label ? &label->game_object() : nullptr};
  });
  open.throb = 0.12f;
  open.period = 1.05f;

  GameObject& canvas = screen_canvas(e);
  wire_end_of_level(manager, canvas, {0, 3.2f, -1.5f});
  GameObject& start = start_control(canvas, manager_object, "Begin_Unlocking", "START",
                                    "Turn the four wheels to the code, then open the vault");
  start.name = "Screen1";
  manager.Screen1 = start;
}

}  // namespace scenes
