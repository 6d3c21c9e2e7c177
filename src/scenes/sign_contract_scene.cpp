#include "scenes/sign_contract_scene.h"

#include <memory>

#include "components/cashier_controller.h"
#include "components/drive_thru_drawer.h"
#include "components/upright_layout.h"
#include "components/upright_pose.h"
#include "levels/teller/sign_contract.h"
#include "platform/anim/animator.h"
#include "platform/look/character_look.h"
#include "scenes/kit.h"
#include "scenes/signing_area.h"

namespace scenes {

using namespace kit;
using engine::GameObject;
using engine::Mesh;

namespace {

constexpr float kCounterTop = 1.0f;
const glm::vec3 kOnCounter{-0.1f, kCounterTop + 0.012f, -0.05f};
const glm::vec3 kFromCustomer{-0.1f, kCounterTop + 0.012f, 1.0f};
const glm::vec3 kOutTray{1.35f, kCounterTop + 0.1f, -0.32f};
// Upright there is no room for the tray beside the contract: it stands on a
// low cabinet on the teller's side, in front of the counter.
const glm::vec3 kUprightTray{0.05f, 0.86f, -0.95f};
const glm::vec2 kSheet{1.7f, 1.25f};  // a contract, landscape, as it lies on the counter
// Upright the contract fills the width but for its side margins.
constexpr float kUprightFrame = 1.6f;

// One contract: a sheet with its title, lines of small print and a signature
// box. It slides over from the customer when shown ("In") and off into the
// tray once signed ("Out").
GameObject& contract(engine::Engine& e, const std::string& name, const std::string& title, int order) {
  GameObject& root = e.create(name);
  GameObject& sheet = e.create("Sheet", &root);
  sheet.transform().local_position = kFromCustomer;
  sheet.transform().set_local_euler({90, 0, 0});  // lying face up, its top away from the teller
  primitive(e, "Paper", Mesh::Box, {0, 0, 0.004f}, {kSheet.x, kSheet.y, 0.008f}, hex("#fbfaf4"), &sheet);
  // The title in two lines, large enough to read on the counter from the
  // teller's chair, over four lines of small print.
  label3d(e, "Title", title, {0, 0.3f, -0.002f}, 0.23f, palette::ink, &sheet);
  for (int i = 0; i < 4; ++i) {
    const float y = 0.03f - 0.07f * static_cast<float>(i);
    const float width = i == 3 ? 0.8f : 1.35f;
    primitive(e, "Print", Mesh::Box, {(width - 1.35f) * 0.5f, y, -0.001f}, {width, 0.025f, 0.002f}, hex("#b7bfcb"),
              &sheet);
  }
  auto in = std::make_shared<engine::AnimationClip>("In", 0.6f);
  in->position("Sheet", {{0.0f, kFromCustomer}, {0.6f, kOnCounter}});
  // Into the tray, each signed one on the one before; there its title is
  // too small to read and the two would show through each other, so it goes.
  const glm::vec3 in_tray = kOutTray + glm::vec3(0.0f, 0.02f * static_cast<float>(order), -0.04f * static_cast<float>(order));
  auto out = std::make_shared<engine::AnimationClip>("Out", 0.8f);
  out->position("Sheet", {{0.0f, kOnCounter}, {0.3f, kOnCounter + glm::vec3(0, 0.1f, 0)}, {0.8f, in_tray}})
      .scale("Sheet", {{0.0f, glm::vec3(1.0f)}, {0.3f, glm::vec3(1.0f)}, {0.8f, glm::vec3(0.55f)}})
      .active("Sheet/Title", {{0.0f, true}, {0.3f, false}});
  auto& animator = root.add<engine::Animator>();
  animator.add_state("In", in);
  animator.add_state("Out", out);
  // Upright, it lifts towards the teller, clear of the customer's card
  // standing just past it, and flies to the tray there.
  auto& upright = root.add<UprightShift>();
  upright.state = "Out";
  upright.offset = kUprightTray - kOutTray;
  upright.lift = {0.0f, 0.0f, -0.35f};
  upright.from = 0.3f / 0.8f;
  root.set_active(false);
  return root;
}

// The progress board: a bar that fills by half for each signed contract.
GameObject& progress_board(engine::Engine& e) {
  GameObject& board = e.create("Progress");
  board.transform().local_position = {-1.5f, kCounterTop, 0.3f};
  board.transform().set_local_euler({33, 14, 0});
  // Upright, behind the contract on the counter, within its width.
  auto& upright = board.add<UprightPose>();
  upright.position = {-0.5f, kCounterTop, 0.85f};
  upright.euler = glm::vec3(33, 0, 0);
  const glm::vec3 panel_at{0, 0.42f, 0};
  primitive(e, "Stand", Mesh::Box, {0, 0.2f, 0.05f}, {0.08f, 0.4f, 0.08f}, palette::metal, &board);
  primitive(e, "Panel", Mesh::Box, panel_at + glm::vec3(0, 0.04f, 0), {1.1f, 0.6f, 0.05f}, palette::ink, &board);
  label3d(e, "Title", "SIGNED", panel_at + glm::vec3(0, 0.2f, -0.03f), 0.17f, palette::paper, &board);
  primitive(e, "Track", Mesh::Box, panel_at + glm::vec3(0, -0.05f, -0.03f), {0.8f, 0.12f, 0.01f}, hex("#3b4a5e"), &board);
  GameObject& pivot = e.create("FillPivot", &board);
  pivot.transform().local_position = panel_at + glm::vec3(-0.4f, -0.05f, -0.04f);
  pivot.transform().local_scale = {0.001f, 1, 1};
  primitive(e, "Fill", Mesh::Box, {0.4f, 0, 0}, {0.8f, 0.12f, 0.01f}, palette::go, &pivot);
  label3d(e, "Half", "1", panel_at + glm::vec3(0, -0.18f, -0.03f), 0.08f, palette::paper, &board);
  label3d(e, "Whole", "2", panel_at + glm::vec3(0.38f, -0.18f, -0.03f), 0.08f, palette::paper, &board);

  auto empty = std::make_shared<engine::AnimationClip>("Empty", 0.1f);
  auto half = std::make_shared<engine::AnimationClip>("Half", 0.6f);
  half->scale("FillPivot", {{0.0f, {0.001f, 1, 1}}, {0.6f, {0.5f, 1, 1}}});
  auto full = std::make_shared<engine::AnimationClip>("Full", 0.6f);
  full->scale("FillPivot", {{0.0f, {0.5f, 1, 1}}, {0.6f, {1.0f, 1, 1}}});
  auto& animator = board.add<engine::Animator>();
  animator.add_state("Empty", empty);
  animator.add_state("Half", half);
  animator.add_state("Full", full);
  return board;
}

}  // namespace

void build_sign_contract_scene(engine::Engine& e) {
  GameObject& view = camera(e, {0, 3.2f, -1.6f}, {50, 0, 0}, 50);
  light(view, looks::teller);
  // Steep enough that the contract lying on the counter reads: the counter
  // with the board, the customer's card and the tray, on every screen shape.
  frame_play_area(view, {-2.0f, kCounterTop, -0.7f}, {1.9f, 1.75f, 1.1f});

  primitive(e, "Floor", Mesh::Plane, {0, 0, 0}, {3, 1, 3}, hex("#d8cdbd"));
  primitive(e, "Wall", Mesh::Box, {0, 4.0f, 2.6f}, {14, 8, 0.2f}, palette::wall);
  GameObject& sign = primitive(e, "Sign", Mesh::Box, {0, 2.75f, 2.48f}, {2.6f, 0.45f, 0.05f}, hex("#1f6fb2"));
  label3d(e, "SignText", "LOANS & CONTRACTS", {0, 0, -0.6f}, 0.22f, palette::paper, &sign)
      .transform().local_scale = {1 / 2.6f, 1 / 0.45f, 1 / 0.05f};
  // Upright, the camera comes down to the contract while it is signed, and
  // the sign would sit under the heads-up display's pills: it hangs lower
  // and smaller there, in the wall's band between the pills and the customer.
  auto& sign_upright = sign.add<UprightPose>();
  sign_upright.position = {0, 2.04f, 2.48f};
  sign_upright.scale = 0.6f;

  // The counter between teller and customer.
  primitive(e, "Counter", Mesh::Box, {0, kCounterTop * 0.5f - 0.03f, 0.25f}, {5.2f, kCounterTop - 0.06f, 1.3f}, palette::wood_dark);
  primitive(e, "CounterTop", Mesh::Box, {0, kCounterTop - 0.03f, 0.25f}, {5.4f, 0.06f, 1.45f}, palette::wood);

  // Where signed contracts go.
  GameObject& tray = primitive(e, "OutTray", Mesh::Box, kOutTray - glm::vec3(0, 0.07f, 0), {0.95f, 0.06f, 0.75f}, palette::metal);
  tray.add<UprightPose>().position = kUprightTray - glm::vec3(0, 0.07f, 0);
  primitive(e, "TrayCabinet", Mesh::Box, {kUprightTray.x, (kUprightTray.y - 0.1f) * 0.5f, kUprightTray.z},
            {1.05f, kUprightTray.y - 0.1f, 0.8f}, palette::wood_dark)
      .add<UprightPose>()
      .only_upright = true;
  // Its name on a card standing at its back edge, turned to the teller;
  // upright at its front edge, leaning back towards the camera above it,
  // where the contract being signed never hides it.
  GameObject& placard = primitive(e, "DonePlacard", Mesh::Box, kOutTray + glm::vec3(0, 0.06f, 0.42f), {0.62f, 0.26f, 0.02f},
                                  palette::paper);
  placard.transform().set_local_euler({33, 0, 0});
  auto& placard_upright = placard.add<UprightPose>();
  placard_upright.position = kUprightTray + glm::vec3(0, 0.04f, -0.4f);
  placard_upright.euler = glm::vec3(60, 0, 0);
  label3d(e, "Label", "DONE", {0, 0, -0.8f}, 0.16f, palette::ink, &placard).transform().local_scale = {1 / 0.62f, 1 / 0.26f, 1 / 0.02f};

  // The customer, across the counter, with a random look each time.
  engine::CharacterOptions who;
  who.name = "Npc";
  who.position = {0.1f, 0, 1.35f};
  who.yaw = 180;
  who.random_look = false;
  GameObject& customer = engine::make_character(e, nullptr, who);

  GameObject& manager_object = e.create("SignContract_GameManager");
  auto& manager = manager_object.add<SignContract_GameManager>();
  manager.Npc = customer.get<engine::CharacterLook>();
  manager.Contract1 = contract(e, "Contract1", "LOAN\n1/2", 0);
  manager.Contract2 = contract(e, "Contract2", "INSURANCE\n2/2", 1);
  manager.Progress = progress_board(e);
  {
    // Upright, the whole counter shows between contracts (one going into the
    // tray, the bar filling) and the contract being signed fills the width.
    auto& layout = kit::upright_layout(view);
    layout.box_min = {-1.0f, kCounterTop, -0.7f};
    layout.box_max = {0.95f, 1.5f, 1.0f};
    for (const engine::Ref<GameObject>& sheet : {manager.Contract1, manager.Contract2}) {
      layout.stages.push_back({[sheet] {
                                 const GameObject* o = sheet.get();
                                 const auto* moves = o ? o->get<engine::Animator>() : nullptr;
                                 return o && o->active_in_hierarchy() && moves && !moves->is_in_state("Out");
                               },
                               kOnCounter - glm::vec3(kUprightFrame * 0.5f, 0.0f, kSheet.y * 0.5f),
                               kOnCounter + glm::vec3(kUprightFrame * 0.5f, 0.05f, kSheet.y * 0.5f)});
    }
  }

  // One signing area, laid over whichever contract is on the counter.
  SigningAreaOptions options;
  options.position = kOnCounter + glm::vec3(0.1f, 0.004f, -0.36f);
  options.euler = {90, 0, 0};
  options.size = {1.38f, 0.44f};
  options.large_print = true;
  SigningArea area = signing_area(e, options);
  area.root->set_active(false);
  manager.drawer = area.root;
  manager.drawable = area.canvas;

  // The tube station at the end of the counter; it carries signed papers off.
  GameObject& tube = e.create("CashierController");
  tube.transform().local_position = {2.3f, 0, 0.9f};
  primitive(e, "Pipe", Mesh::Cylinder, {0, 2.6f, 0}, {0.26f, 1.6f, 0.26f}, hex("#b9d7ea"), &tube);
  primitive(e, "Mouth", Mesh::Cylinder, {0, 1.05f, 0}, {0.34f, 0.05f, 0.34f}, palette::metal, &tube);
  auto& station = tube.add<Tollbrook::CashierController>();
  station.check = area.root;

  // The customer's card, standing on the counter turned to the teller: the
  // name and the sum the contracts are for.
  GameObject& card = e.create("NameCard");
  card.transform().local_position = {1.1f, kCounterTop + 0.2f, 0.72f};
  card.transform().set_local_euler({33, -12, 0});
  {
    auto& upright = card.add<UprightPose>();
    upright.position = {0.45f, kCounterTop + 0.2f, 0.62f};  // in front of the board
    upright.euler = glm::vec3(33, 0, 0);
  }
  primitive(e, "Card", Mesh::Box, {0, 0, 0.004f}, {1.12f, 0.46f, 0.008f}, hex("#fff3c4"), &card);
  GameObject& name = label3d(e, "checkName", "", {0, 0.09f, -0.002f}, 0.16f, palette::ink, &card);
  GameObject& amount = label3d(e, "checkAmount", "", {0, -0.11f, -0.002f}, 0.17f, palette::go_dark, &card);

  signing_desk(e, area, customer, name, amount, {"Rosa Diaz", "Omar Haddad", "Mia Svensson", "Tom Okafor", "Ivy Laurent", "Teller"});

  GameObject& canvas = screen_canvas(e);
  wire_end_of_level(manager, canvas, {0, 2.6f, 0.2f});
  GameObject& intro = start_control(canvas, manager_object, "Begin_SignigContracts", "START",
                                    "Sign the customer's two contracts");
  intro.name = "Screen1";
  manager.Screen1 = intro;
  // What the player must read and touch, for the player's-eye check: the
  // contracts' titles, the board, the tray, the customer's card, the signing area.
  must_read_all(e, {"Title", "Label", "checkName", "checkAmount", "SignHere", "TryAgain"});
  must_touch_all(e, {"drawable"});
}

}  // namespace scenes
