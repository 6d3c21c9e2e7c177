#include "scenes/drive_thru_scene.h"

#include <array>
#include <memory>
#include <optional>

#include "components/cashier_controller.h"
#include "components/selectable_cash_controller.h"
#include "components/upright_layout.h"
#include "components/upright_pose.h"
#include "frame/game_layers.h"
#include "levels/teller/drive_thru.h"
#include "platform/anim/animator.h"
#include "platform/look/character_look.h"
#include "platform/physics/collider.h"
#include "platform/ui/graphic.h"
#include "scenes/hint.h"
#include "scenes/kit.h"
#include "scenes/signing_area.h"

namespace scenes {

using namespace kit;
using engine::GameObject;
using engine::Mesh;

namespace {

constexpr float kTop = 1.0f;  // the counter's top
constexpr std::array<int, 6> kNotes{1, 5, 10, 20, 50, 100};
const glm::vec3 kTray{2.25f, kTop + 0.07f, -0.8f};  // the paid notes tray, on the counter top, clear of the notes to tap
// The flying copy's scale (set by the level) times this is its size.
const glm::vec3 kFlyingScale{0.08801389f, 0.006359976f, 0.17651355f};
const glm::vec3 kNoteSize{0.54f, 0.02f, 0.36f};
// The notes along the counter's front; upright, two rows of three under the
// check, so that each is a fingertip's size with the check across the width.
constexpr float kNoteStep = 0.64f;
constexpr float kUprightStep = 0.66f;
constexpr glm::vec2 kUprightRows{-0.8f, -1.3f};  // z of the back and front rows
constexpr float kCheckX = -0.25f;

glm::vec4 note_colour(int value) {
  switch (value) {
    case 1: return hex("#9bc59d");
    case 5: return hex("#8fb8de");
    case 10: return hex("#e6c56e");
    case 20: return hex("#6fc08a");
    case 50: return hex("#e59866");
    default: return hex("#b48ed8");
  }
}

// A banknote's face: a coloured sheet with its value printed on it.
void note_face(engine::Engine& e, GameObject& root, int value, glm::vec3 size) {
  primitive(e, "Paper", Mesh::Box, {0, 0, 0}, size, note_colour(value), &root);
  GameObject& label = label3d(e, "Label", "$" + std::to_string(value), {0, size.y * 0.5f + 0.002f, 0}, {90, 0, 0},
                              size.z * 0.6f, label_shade(note_colour(value)), &root);
  label.get<engine::TextMesh>()->bold = true;
}

// The flying copy of a note: the same face at the level's flying scale, that spins on "Rotate".
engine::Prefab flying_note(int value) {
  return engine::Prefab{"Cash" + std::to_string(value), [value](GameObject& root) {
    engine::Engine& e = root.engine();
    note_face(e, root, value, kNoteSize / kFlyingScale);
    root.add<Tollbrook::SelectableCashController>().value = value;
    auto& animator = root.add<engine::Animator>();
    auto still = std::make_shared<engine::AnimationClip>("Idle", 0.1f);
    auto spin = std::make_shared<engine::AnimationClip>("Rotate", 0.5f, true);
    spin->euler("Paper", {{0.0f, {0, 0, 0}}, {0.25f, {0, 180, 0}}, {0.5f, {0, 360, 0}}})
        .euler("Label", {{0.0f, {90, 0, 0}}, {0.25f, {90, 180, 0}}, {0.5f, {90, 360, 0}}});
    animator.add_state("Idle", still);
    animator.add_state("Rotate", spin);
    animator.add_transition({.from = "", .to = "Rotate", .trigger = "Rotate"});
  }};
}

// Upright, the register's display hangs over the check while there is one
// to sign (from when the tube sets off with it), and comes down into the
// check's place while the notes are paid, so the car and its driver show
// above it; eased both ways. Sideways it stays where the scene built it.
class RegisterPlace : public engine::Component {
 public:
  static constexpr float kSeconds = 0.4f;
  engine::Ref<GameObject> check;
  engine::Ref<engine::Animator> tube;
  glm::vec3 over_check{0.0f}, paying{0.0f};

 protected:
  void update() override {
    engine::Transform& t = transform();
    if (!built_) built_ = t.local_position;
    const GameObject* shown = check.get();
    const engine::Animator* bringing = tube.get();
    const bool signing = (shown && shown->active_self()) || (bringing && bringing->is_in_state("ToCashier"));
    const float goal = signing ? 1.0f : 0.0f;
    const float step = engine().delta_time() / kSeconds;
    share_ += glm::clamp(goal - share_, -step, step);
    t.local_position = screen_upright(engine()) ? glm::mix(paying, over_check, glm::smoothstep(0.0f, 1.0f, share_)) : *built_;
  }

 private:
  std::optional<glm::vec3> built_;
  float share_ = 0.0f;
};

GameObject& marker(engine::Engine& e, std::string name, glm::vec3 at) {
  GameObject& m = e.create(std::move(name));
  m.transform().local_position = at;
  return m;
}

}  // namespace

void build_drive_thru_scene(engine::Engine& e) {
  GameObject& view = camera(e, {0.0f, 2.55f, -3.2f}, {22.0f, 0.0f, 0.0f}, 50);
  light(view, looks::teller);
  frame_play_area(view, {-2.7f, 0.9f, -1.5f}, {2.7f, 2.6f, 3.6f});

  // Outside: grass, the road along the bank, a kerb.
  primitive(e, "Grass", Mesh::Plane, {0, -0.01f, 8}, {4, 1, 1.2f}, hex("#8fc46a"));
  primitive(e, "Road", Mesh::Box, {0, 0.0f, 3.3f}, {40, 0.02f, 2.6f}, hex("#4a4f57"));
  for (int i = -8; i <= 8; ++i) {
    primitive(e, "Stripe", Mesh::Box, {2.5f * static_cast<float>(i), 0.015f, 3.3f}, {1.1f, 0.01f, 0.1f}, hex("#f2f2f2"));
  }
  // Inside: the floor, the wall with the window, the counter under it.
  // The floor runs from the wall to well behind the teller and the wall up high,
  // so that no screen shape, upright ones included, sees past their edges.
  primitive(e, "Floor", Mesh::Plane, {0, 0, -4.65f}, {1.6f, 1, 1.07f}, palette::floor);
  primitive(e, "WallL", Mesh::Box, {-4.3f, 5.0f, 0.7f}, {5.4f, 10, 0.2f}, palette::wall);
  primitive(e, "WallR", Mesh::Box, {4.3f, 5.0f, 0.7f}, {5.4f, 10, 0.2f}, palette::wall);
  primitive(e, "WallTop", Mesh::Box, {0, 6.5f, 0.7f}, {3.2f, 7.0f, 0.2f}, palette::wall);
  primitive(e, "WallLow", Mesh::Box, {0, 0.55f, 0.7f}, {3.2f, 1.1f, 0.2f}, palette::wall);
  primitive(e, "Sill", Mesh::Box, {0, 1.12f, 0.65f}, {3.3f, 0.06f, 0.3f}, palette::wood_dark);
  primitive(e, "Counter", Mesh::Box, {0, kTop * 0.5f, -0.75f}, {6.0f, kTop, 1.2f}, palette::wood);
  GameObject& counter_top = primitive(e, "CounterTop", Mesh::Box, {0, kTop + 0.01f, -0.75f}, {6.2f, 0.04f, 1.3f}, palette::wood_dark);
  // Upright, the counter runs on towards the teller, where the narrow screen
  // would otherwise look down onto bare floor below it.
  upright_table_runs(e, e.create("CounterRuns"), counter_top, palette::wood_dark, {0, 0}, {-2, -1});

  GameObject& manager_object = e.create("DriveThruMgr");
  auto& manager = manager_object.add<Tollbrook::DriveThruMgr>();
  manager.carStartPosition = marker(e, "carStartPosition", {-14.0f, 0.0f, 3.3f});
  manager.carStopPosition = marker(e, "carStopPosition", {0.3f, 0.0f, 3.3f});
  manager.carEndPosition = marker(e, "carEndPosition", {15.0f, 0.0f, 3.3f});

  // The car, its driver at the window side.
  GameObject& car = e.create("car");
  car.transform().local_position = {-14.0f, 0.0f, 3.3f};
  primitive(e, "Body", Mesh::Box, {0, 0.6f, 0}, {3.6f, 0.8f, 1.7f}, hex("#d64541"), &car);
  primitive(e, "Cabin", Mesh::Box, {-0.2f, 1.25f, 0}, {2.0f, 0.6f, 1.6f}, hex("#b83a36"), &car);
  primitive(e, "Glass", Mesh::Box, {-0.2f, 1.27f, -0.81f}, {1.7f, 0.45f, 0.02f}, hex("#a9d4f2"), &car);
  for (float x : {-1.2f, 1.2f}) {
    for (float z : {-0.85f, 0.85f}) {
      GameObject& wheel = primitive(e, "Wheel", Mesh::Cylinder, {x, 0.35f, z}, {0.7f, 0.1f, 0.7f}, hex("#1d1f22"), &car);
      wheel.transform().set_local_euler({90, 0, 0});
    }
  }
  engine::CharacterOptions who;
  who.name = "Npc";
  who.position = {-0.2f, 0.15f, -0.25f};
  who.yaw = 180;
  who.random_look = false;
  GameObject& driver = engine::make_character(e, &car, who);
  driver.transform().local_scale = glm::vec3(0.75f);
  {
    auto& animator = driver.add<engine::Animator>();
    auto wave = std::make_shared<engine::AnimationClip>("Drive", 1.0f, true);
    wave->euler("Model/ShoulderL", {{0.0f, {-60, 0, 0}}});
    wave->euler("Model/ShoulderR", {{0.0f, {-60, 0, 0}}});
    auto idle = std::make_shared<engine::AnimationClip>("Idle", 1.2f, true);
    idle->euler("Model/ShoulderR", {{0.0f, {0, 0, 0}}, {0.3f, {0, 0, 150}}, {0.6f, {0, 0, 120}}, {0.9f, {0, 0, 150}}, {1.2f, {0, 0, 0}}})
        .euler("Model/ShoulderL", {{0.0f, {0, 0, 0}}});
    animator.add_state("Drive", wave);
    animator.add_state("Idle", idle);
    animator.add_transition({.from = "", .to = "Idle", .trigger = "Idle"});
    manager.customerAnimator = &animator;
  }
  manager.car = car;
  manager.Npc = driver.get<engine::CharacterLook>();

  // The check: name, amount, the signing area with its check points.
  GameObject& check = e.create("check");
  check.transform().local_position = {kCheckX, 1.75f, -1.05f};
  check.transform().set_local_euler({22, 0, 0});
  check.add<UprightPose>().position = {kCheckX, 2.3f, -1.05f};  // upright, higher: the notes show under it
  // The check and the display over it (upright) cast no shadow: the notes under them stay bright.
  primitive(e, "Sheet", Mesh::Box, {0, 0, 0.006f}, {2.2f, 0.95f, 0.01f}, hex("#f8f2dc"), &check)
      .get<engine::MeshRenderer>()->cast_shadows = false;
  primitive(e, "Band", Mesh::Box, {0, 0.38f, 0.0f}, {2.2f, 0.18f, 0.004f}, hex("#cfe3d3"), &check)
      .get<engine::MeshRenderer>()->cast_shadows = false;
  label3d(e, "Bank", "TOLLBROOK BANK  DRIVE-THRU", {0, 0.38f, -0.004f}, 0.08f, hex("#2d6a3e"), &check);
  // The payee and the sum in one line, large enough to read on a phone.
  label3d(e, "PayTo", "PAY TO", {-1.0f, 0.16f, -0.004f}, 0.15f, palette::ink, &check).get<engine::TextMesh>()->anchor =
      engine::TextMesh::Anchor::Left;
  GameObject& name = label3d(e, "checkName", "", {-0.38f, 0.16f, -0.004f}, 0.15f, palette::ink, &check);
  name.get<engine::TextMesh>()->anchor = engine::TextMesh::Anchor::Left;
  GameObject& amount = label3d(e, "checkAmount", "", {1.0f, 0.16f, -0.006f}, 0.17f, palette::go_text, &check);
  amount.get<engine::TextMesh>()->anchor = engine::TextMesh::Anchor::Right;
  SigningAreaOptions options;
  options.position = {0.1f, -0.2f, -0.008f};
  options.size = {1.85f, 0.46f};
  options.large_print = true;
  SigningArea area = signing_area(e, options, &check);
  check.set_active(false);
  manager.checkName = name.get<engine::TextMesh>();
  manager.checkAmount = amount.get<engine::TextMesh>();
  manager.drawable = area.canvas;
  manager.currentSignController = area.tracker;
  manager.nameList = {"Alex Morgan", "Sam Rivera", "Jo Patel", "Kim Novak", "Lee Chen", "Teller"};

  // The tube: a capsule that rides from the car's window to the counter and back.
  GameObject& tube = e.create("CashierController");
  tube.transform().local_position = {1.6f, 0, 0};
  primitive(e, "Pipe", Mesh::Box, {0, 2.35f, 1.1f}, {0.3f, 0.3f, 2.6f}, hex("#b9d7ea"), &tube);
  primitive(e, "Mouth", Mesh::Cylinder, {0, 1.15f, -0.55f}, {0.4f, 0.05f, 0.4f}, palette::metal, &tube);
  const glm::vec3 at_car{0, 1.3f, 2.35f}, overhead_car{0, 2.35f, 2.35f}, overhead_desk{0, 2.35f, -0.55f}, at_desk{0, 1.3f, -0.55f};
  primitive(e, "Capsule", Mesh::Capsule, at_car, {0.22f, 0.2f, 0.22f}, hex("#ffb347"), &tube);
  auto& station = tube.add<Tollbrook::CashierController>();
  station.check = check;
  {
    auto& animator = tube.add<engine::Animator>();
    auto to_cashier = std::make_shared<engine::AnimationClip>("ToCashier", 1.4f);
    to_cashier->position("Capsule", {{0.0f, at_car}, {0.35f, overhead_car}, {1.05f, overhead_desk}, {1.4f, at_desk}})
        .event(1.4f, "OnTubeReachedToCashier");
    auto hide = std::make_shared<engine::AnimationClip>("HideCheck", 0.4f);
    hide->position("Capsule", {{0.0f, at_desk}, {0.4f, at_desk}}).event(0.4f, "CheckStopped");
    auto to_customer = std::make_shared<engine::AnimationClip>("ToCustomer", 1.4f);
    to_customer->position("Capsule", {{0.0f, at_desk}, {0.35f, overhead_desk}, {1.05f, overhead_car}, {1.4f, at_car}})
        .event(1.4f, "OnTubeReachedToCustomer");
    animator.add_state("Idle", still("Idle"));
    animator.add_state("ToCashier", to_cashier);
    animator.add_state("HideCheck", hide);
    animator.add_state("ToCustomer", to_customer);
    for (const char* s : {"ToCashier", "HideCheck", "ToCustomer"}) animator.add_transition({.from = "", .to = s, .trigger = s});
  }
  manager.cashier = tube;
  {
    // Upright, the check across the width, the register's display above it
    // and the notes in two rows below: all the player reads and taps, while
    // signing and while paying.
    auto& layout = kit::upright_layout(view);
    layout.box_min = {kCheckX - 1.12f, kTop, -1.35f};
    layout.box_max = {kCheckX + 1.12f, 3.5f, -0.7f};
  }

  // The register display: what is still due.
  GameObject& till = primitive(e, "Register", Mesh::Box, {-2.2f, kTop + 0.35f, -0.85f}, {1.0f, 0.6f, 0.3f}, hex("#2b333f"));
  till.transform().set_local_euler({22, 0, 0});
  till.get<engine::MeshRenderer>()->cast_shadows = false;
  auto& place = till.add<RegisterPlace>();
  place.check = check;
  place.tube = tube.get<engine::Animator>();
  place.over_check = {kCheckX, 3.2f, -0.95f};
  place.paying = {kCheckX, 2.4f, -1.0f};
  GameObject& due_label = label3d(e, "DueLabel", "DUE", {0, 0.32f, -0.52f}, 0.17f, hex("#9fc6ee"), &till);
  due_label.transform().local_scale = {1 / 1.0f, 1 / 0.6f, 1 / 0.3f};
  GameObject& register_text = label3d(e, "registerText", "$0", {0, -0.1f, -0.52f}, 0.3f, palette::gold, &till);
  register_text.transform().local_scale = {1 / 1.0f, 1 / 0.6f, 1 / 0.3f};
  manager.registerText = register_text.get<engine::TextMesh>();

  // The tray the paid notes land in.
  // Upright, beside the check by the tube's mouth, where the narrow screen shows it.
  const glm::vec3 upright_tray{1.15f, kTray.y, -0.6f};
  GameObject& tray = primitive(e, "Tray", Mesh::Box, kTray - glm::vec3(0, 0.03f, 0), {0.8f, 0.04f, 0.5f}, palette::metal);
  tray.add<UprightPose>().position = upright_tray - glm::vec3(0, 0.03f, 0);
  GameObject& bills = marker(e, "billParent", kTray);
  bills.add<UprightPose>().position = upright_tray;
  manager.billParent = bills;

  // The notes to tap, along the front of the counter, and their flying copies.
  for (size_t i = 0; i < kNotes.size(); ++i) {
    const int value = kNotes[i];
    GameObject& note = e.create("selectableCashControllers[" + std::to_string(i) + "]");
    note.transform().local_position = {-1.6f + kNoteStep * static_cast<float>(i), kTop + 0.03f, -1.55f};
    const size_t column = i % 3;
    note.add<UprightPose>().position = {kCheckX + kUprightStep * (static_cast<float>(column) - 1.0f), kTop + 0.045f,
                                        i < 3 ? kUprightRows.x : kUprightRows.y};
    note_face(e, note, value, kNoteSize);
    note.add<engine::BoxCollider>(kNoteSize + glm::vec3(0.06f, 0.08f, 0.12f));
    auto& controller = note.add<Tollbrook::SelectableCashController>();
    controller.value = value;
    manager.selectableCashControllers.push_back(controller);
    manager.cashUnits.push_back(value);
    manager.cash.push_back(flying_note(value));
  }

  GameObject& canvas = screen_canvas(e);
  // The failure panel: paid too much; its control starts the level again.
  GameObject& panel = canvas.engine().create("uiContent", &canvas);
  panel.layer = game_layers::UI;
  panel.add<engine::RectTransform>().stretch();
  panel.add<engine::Image>(palette::dim);
  {
    auto& animator = panel.add<engine::Animator>();
    animator.add_state("Hidden", still("Hidden"));
    animator.add_state("Show", still("Show"));
    animator.add_transition({.from = "", .to = "Show", .trigger = "Show"});
  }
  GameObject& card = ui_image(panel, "failed", {0.5f, 0.5f}, {0, 0}, {900, 560}, palette::paper, 56);
  ui_text(card, "Title", "TOO MUCH!", {0.5f, 0.0f}, {0, 100}, {860, 110}, type::title, hex("#c0392b")).bold = true;
  ui_text(card, "Line", "You paid more than the check", {0.5f, 0.5f}, {0, -20}, {840, 90}, type::body, palette::ink);
  confirm_key(ui_button(card, manager_object, "Restart_Level", "TRY AGAIN", {0.5f, 1.0f}, {0, -100}, {560, 130},
                        hex("#c0392b")));
  card.set_active(false);
  panel.set_active(false);
  manager.uiContent = panel;
  manager.failed = card;

  // First sight once the check is signed: a finger bobbing over the note to tap first.
  engine::Ref<Tollbrook::DriveThruMgr> level(&manager);
  Hint& hint = kit::hint(e, "DriveThruHint", Hint::Motion::Press, [level] { return HintStep{level ? level->next_note() : nullptr}; });
  GameObject& finger = primitive(e, "CashHint", Mesh::Sphere, {0, 0, 0}, glm::vec3(0.14f), glm::vec4(1, 1, 1, 0.9f), &hint.game_object());
  finger.get<engine::MeshRenderer>()->material = engine::Material::unlit(glm::vec4(1, 1, 1, 0.85f));
  finger.get<engine::MeshRenderer>()->cast_shadows = false;
  hint.finger = finger;
  hint.offset = {0, 0.12f, -0.05f};
  hint.lift = {0, 0.12f, 0};
  hint.period = 1.05f;

  wire_end_of_level(manager, canvas, {0, 2.6f, -0.8f});
  start_control(canvas, manager_object, "NewRound", "START", "Sign each check, then pay it with notes");
  // What the player must read and touch, for the player's-eye check: the
  // check, what is due, the notes and their values.
  must_read_all(e, {"PayTo", "checkName", "checkAmount", "SignHere", "TryAgain", "DueLabel", "registerText"});
  must_touch_all(e, {"drawable", "selectableCashControllers*"});
  for (const auto& note : manager.selectableCashControllers) {
    if (auto* label = note->game_object().transform().find_child("Label")) must_read(label->game_object());
  }
}

}  // namespace scenes
