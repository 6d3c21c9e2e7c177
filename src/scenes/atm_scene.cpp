#include "scenes/atm_scene.h"

#include <memory>

#include "components/cashier_controller.h"
#include "components/drive_thru_drawer.h"
#include "components/narrow_placement.h"
#include "components/player_eye_mark.h"
#include "components/press_cap.h"
#include "components/reduced_motion.h"
#include "components/upright_layout.h"
#include "effects/money_burst.h"
#include "frame/game_layers.h"
#include "levels/teller/atm.h"
#include "levels/teller/atm_hint.h"
#include "platform/anim/animator.h"
#include "platform/physics/collider.h"
#include "platform/render/particles.h"
#include "scenes/feedback.h"
#include "scenes/keypad.h"
#include "scenes/hint.h"
#include "scenes/kit.h"
#include "scenes/signing_area.h"

namespace scenes {

using namespace kit;
using engine::GameObject;
using engine::Mesh;

namespace {

constexpr float kFront = -0.5f;  // the machine's front face (the camera looks down +z at it)
constexpr glm::vec4 kBody = hex("#56677c");
constexpr glm::vec4 kBezel = hex("#1f252e");
constexpr glm::vec4 kGlass = hex("#123a63");
constexpr glm::vec4 kSlot = hex("#0c0f14");
constexpr float kScreenY = 2.66f;  // the middle of the machine's screen
constexpr float kCashY = 0.5f;     // the cash slot, under the keypad

const glm::vec3 kFarView{0.0f, 2.3f, -8.5f}, kFarEuler{6.0f, 0.0f, 0.0f};
// Near: the screen, the keypad and the card slot fill a sideways phone's
// height (the screen's top under the heads-up display's middle, between its
// pills), so the keys take a fingertip.
const glm::vec3 kNearView{0.0f, 1.87f, -3.3f}, kNearEuler{0.0f, 0.0f, 0.0f};

}  // namespace

void build_atm_scene(engine::Engine& e) {
  GameObject& view = camera(e, kFarView, kFarEuler, 50);
  light(view, looks::teller);
  {
    // The walk up to the machine, played once the card is in.
    auto walk = std::make_shared<engine::AnimationClip>("MoveToATM", 1.6f);
    walk->position("", {{0.0f, kFarView}, {1.6f, kNearView}}).euler("", {{0.0f, kFarEuler}, {1.6f, kNearEuler}});
    auto& animator = view.add<engine::Animator>();
    animator.add_state("MoveToATM", walk);
    animator.set_enabled(false);
    view.add<ReducedMotion>();
  }

  // The bank: a floor, a wall the machine stands in, a sign over it.
  primitive(e, "Floor", Mesh::Plane, {0, 0, -3}, {3, 1, 1.5f}, hex("#d8cdbd"));
  primitive(e, "Wall", Mesh::Box, {0, 5.0f, 0.55f}, {16, 10, 0.2f}, palette::wall);
  primitive(e, "Skirting", Mesh::Box, {0, 0.1f, 0.43f}, {16, 0.2f, 0.05f}, palette::wood_dark);
  GameObject& sign = primitive(e, "Sign", Mesh::Box, {0, 4.05f, 0.4f}, {3.4f, 0.55f, 0.06f}, hex("#1f6fb2"));
  label3d(e, "SignText", "24H CASH", {0, 0, -0.6f}, 0.35f, palette::paper, &sign).transform().local_scale = {1 / 3.4f, 1 / 0.55f, 1 / 0.06f};

  GameObject& atm = e.create("ATM");
  primitive(e, "Body", Mesh::Box, {0, 1.8f, 0}, {2.6f, 3.6f, 1.0f}, kBody, &atm);
  primitive(e, "Header", Mesh::Box, {0, 3.42f, kFront - 0.02f}, {2.6f, 0.36f, 0.04f}, hex("#1f6fb2"), &atm);
  label3d(e, "Brand", "TOLLBROOK BANK", {0, 3.42f, kFront - 0.05f}, 0.2f, palette::paper, &atm);
  GameObject& bezel = primitive(e, "Bezel", Mesh::Box, {0, kScreenY, kFront - 0.02f}, {1.95f, 0.92f, 0.04f}, kBezel, &atm);
  // A finger on the screen, as on a touch screen, is answered with the
  // plate's soft click: the keys below type.
  bezel.layer = game_layers::Keypad;
  bezel.add<engine::BoxCollider>();
  primitive(e, "Glass", Mesh::Quad, {0, kScreenY, kFront - 0.045f}, {1.75f, 0.78f, 1}, kGlass, &atm);

  GameObject& manager_object = e.create("ATM_GameManager");
  auto& manager = manager_object.add<ATM_GameManager>();
  manager.hitLayers = engine::LayerMask::of({game_layers::Keypad});

  // The PIN screen and the amount screen, on the glass.
  const glm::vec4 screen_text = hex("#e9f4ff");
  GameObject& screen1 = e.create("Screen1", &atm);
  screen1.transform().local_position = {0, kScreenY, kFront - 0.06f};
  manager.screenTitle = label3d(e, "Title", "ENTER YOUR PIN", {0, 0.27f, 0}, 0.18f, hex("#9fc6ee"), &screen1).get<engine::TextMesh>();
  manager.pinCode = label3d(e, "pinCode", "PIN : ", {0, 0.05f, 0}, 0.22f, palette::gold, &screen1).get<engine::TextMesh>();
  for (int i = 0; i < 4; ++i) {
    GameObject& slot = label3d(e, "arr_pinSlots[" + std::to_string(i) + "]", "_",
                               {-0.45f + 0.3f * static_cast<float>(i), -0.22f, 0}, 0.28f, screen_text, &screen1);
    manager.arr_pinSlots.push_back(slot.get<engine::TextMesh>());
  }
  GameObject& screen2 = e.create("Screen2", &atm);
  screen2.transform().local_position = screen1.transform().local_position;
  label3d(e, "Title", "TYPE THE AMOUNT", {0, 0.27f, 0}, 0.18f, hex("#9fc6ee"), &screen2);
  manager.pinCode2 = label3d(e, "pinCode2", "I NEED = $", {0, 0.05f, 0}, 0.22f, palette::gold, &screen2).get<engine::TextMesh>();
  for (int i = 0; i < 3; ++i) {
    GameObject& slot = label3d(e, "arr_pinSlots2[" + std::to_string(i) + "]", "_",
                               {-0.3f + 0.3f * static_cast<float>(i), -0.22f, 0}, 0.28f, screen_text, &screen2);
    manager.arr_pinSlots2.push_back(slot.get<engine::TextMesh>());
  }
  // The screens' words: what to type, and what was typed.
  for (GameObject* screen : {&screen1, &screen2}) {
    for (engine::Transform* words : screen->transform().children()) must_read(words->game_object());
  }
  screen2.set_active(false);
  manager.Screen1 = screen1;
  manager.Screen2 = screen2;

  // The keypad: 1-9, then Esc, 0, Enter.
  GameObject& pad = e.create("Keypad", &atm);
  GameObject& plate = primitive(e, "Panel", Mesh::Box, {-0.25f, 1.38f, kFront - 0.02f}, {1.55f, 1.46f, 0.04f}, hex("#2b333f"), &pad);
  plate.layer = game_layers::Keypad;
  plate.add<engine::BoxCollider>();  // a tap on the plate, between or before the keys: a soft click
  const scenes::Keypad keys = keypad(e, pad, {{-0.72f, 1.92f, kFront - 0.08f}, {0.47f, 0.36f}, {0.42f, 0.31f, 0.08f}});
  std::vector<engine::Ref<GameObject>> digit_keys(keys.digits.begin(), keys.digits.end());
  for (GameObject* k : keys.digits) must_touch(*k);
  must_touch(*keys.esc);
  must_touch(*keys.enter);
  manager.Enter_keyCap = *keys.enter;

  // The card slot and the card, sticking out until it is fed in.
  primitive(e, "CardSlot", Mesh::Box, {0.84f, 1.8f, kFront - 0.02f}, {0.56f, 0.09f, 0.05f}, kSlot, &atm);
  label3d(e, "CardLabel", "CARD", {0.84f, 1.96f, kFront - 0.05f}, 0.12f, palette::paper, &atm);
  GameObject& card = e.create("CardInsertion");
  const glm::vec3 card_out{0.84f, 1.8f, kFront - 0.28f}, card_in{0.84f, 1.8f, kFront + 0.25f};
  card.transform().local_position = card_out;
  primitive(e, "Plastic", Mesh::Box, {0, 0, 0}, {0.44f, 0.025f, 0.55f}, hex("#2f7de1"), &card);
  primitive(e, "Chip", Mesh::Box, {-0.1f, 0.015f, -0.12f}, {0.09f, 0.01f, 0.07f}, palette::gold, &card);
  {
    auto insert = std::make_shared<engine::AnimationClip>("Insert", 1.0f);
    insert->position("", {{0.0f, card_out}, {0.8f, card_in}}).active("Plastic", {{0.0f, true}, {0.85f, false}})
        .active("Chip", {{0.0f, true}, {0.85f, false}});
    card.add<engine::Animator>().add_state("Insert", insert);
  }
  manager.CardInsertion = card;

  // The hint while the machine starts: a finger pushing the card in.
  GameObject& pointer = ghost_finger(e, "Pointer", 0.18f);
  pointer.transform().local_position = card_out + glm::vec3(0, 0.08f, -0.3f);
  {
    auto push = std::make_shared<engine::AnimationClip>("Push", 0.7f, true);
    const glm::vec3 p = pointer.transform().local_position;
    push->position("", {{0.0f, p}, {0.35f, p + glm::vec3(0, 0, 0.22f)}, {0.7f, p}});
    pointer.add<engine::Animator>().add_state("Push", push);
  }
  pointer.set_active(false);
  manager.Pointer = pointer;

  // The cash slot and what comes out of it.
  primitive(e, "CashSlot", Mesh::Box, {0, kCashY, kFront - 0.02f}, {1.3f, 0.12f, 0.05f}, kSlot, &atm);
  label3d(e, "CashLabel", "CASH", {0, kCashY - 0.15f, kFront - 0.05f}, 0.13f, palette::paper, &atm);
  GameObject& payout = e.create("MoneyWithdrawVFX");
  payout.transform().local_position = {0, kCashY, kFront - 0.05f};
  {
    auto out = std::make_shared<engine::AnimationClip>("PayOut", 1.2f);
    for (int i = 0; i < 3; ++i) {
      const std::string name = "Note[" + std::to_string(i) + "]";
      const float x = -0.3f + 0.3f * static_cast<float>(i), delay = 0.15f * static_cast<float>(i);
      GameObject& note = primitive(e, name, Mesh::Box, {x, 0, 0.2f}, {0.8f, 0.02f, 0.4f}, palette::note_green, &payout);
      note.transform().set_local_euler({-15, 0, 0});
      out->position(name, {{delay, {x, 0, 0.25f}}, {delay + 0.6f, {x, -0.04f - 0.02f * static_cast<float>(i), -0.22f}}});
    }
    payout.add<engine::Animator>().add_state("PayOut", out);
    money_burst(payout.add<engine::ParticleSystem>());
  }
  payout.set_active(false);
  manager.MoneyWithdrawVFX = payout;
  manager.feedback = move_feedback(e);

  // The pneumatic tube beside the machine; a signed check rides it away.
  GameObject& tube = e.create("CashierController");
  tube.transform().local_position = {1.75f, 0, -0.2f};
  primitive(e, "Pipe", Mesh::Cylinder, {0, 2.3f, 0}, {0.26f, 2.3f, 0.26f}, hex("#b9d7ea"), &tube);
  primitive(e, "Mouth", Mesh::Cylinder, {0, 1.2f, 0}, {0.34f, 0.06f, 0.34f}, palette::metal, &tube);
  primitive(e, "Capsule", Mesh::Capsule, {0, 1.45f, -0.2f}, {0.2f, 0.18f, 0.2f}, hex("#ffb347"), &tube);
  auto& station = tube.add<Tollbrook::CashierController>();
  {
    auto& animator = tube.add<engine::Animator>();
    auto send = std::make_shared<engine::AnimationClip>("Send", 1.2f);
    send->position("Capsule", {{0.0f, {0, 1.45f, -0.2f}}, {0.3f, {0, 1.45f, 0}}, {1.2f, {0, 4.6f, 0}}})
        .event(1.2f, "CheckStopped");
    animator.add_state("Idle", still("Idle"));
    animator.add_state("Send", send);
    animator.add_transition({.from = "", .to = "Send", .trigger = "HideCheck"});
  }

  // The check: rests inside the machine, comes out to be signed ("Draw"),
  // and is fed back in ("Insert").
  GameObject& check = e.create("check");
  GameObject& paper = e.create("Paper", &check);
  // Held up to be signed, it is what the player deals with first: the PIN it
  // hides for that while is already typed.
  paper.add<PlayerEyeMark>().modal = true;
  const glm::vec3 inside{0, kCashY, kFront + 0.1f}, signing{0, 1.86f, -1.5f};
  paper.transform().local_position = inside;
  primitive(e, "Sheet", Mesh::Box, {0, 0, 0.006f}, {2.4f, 1.05f, 0.01f}, hex("#f8f2dc"), &paper);
  primitive(e, "Band", Mesh::Box, {0, 0.42f, 0.0f}, {2.4f, 0.2f, 0.004f}, hex("#cfe3d3"), &paper);
  label3d(e, "Bank", "TOLLBROOK BANK", {-0.62f, 0.42f, -0.004f}, 0.1f, hex("#2d6a3e"), &paper);
  label3d(e, "Number", "No. 0417", {0.85f, 0.42f, -0.004f}, 0.08f, hex("#2d6a3e"), &paper);
  GameObject& pay_to = label3d(e, "PayTo", "PAY TO", {-0.95f, 0.14f, -0.004f}, 0.12f, palette::ink, &paper);
  GameObject& name = label3d(e, "checkName", "", {-0.32f, 0.14f, -0.004f}, 0.13f, palette::ink, &paper);
  primitive(e, "NameLine", Mesh::Box, {-0.3f, 0.06f, -0.002f}, {1.1f, 0.008f, 0.002f}, palette::ink, &paper);
  primitive(e, "AmountBox", Mesh::Box, {0.82f, 0.14f, -0.001f}, {0.55f, 0.2f, 0.004f}, palette::paper, &paper);
  GameObject& amount = label3d(e, "checkAmount", "", {0.82f, 0.14f, -0.006f}, 0.14f, palette::ink, &paper);
  label3d(e, "Memo", "MEMO: cash", {-0.8f, -0.3f, -0.004f}, 0.085f, hex("#6b7890"), &paper);
  SigningAreaOptions options;
  options.position = {0.28f, -0.24f, -0.008f};
  options.size = {1.66f, 0.5f};
  options.large_print = true;
  SigningArea area = signing_area(e, options, &paper);
  // Where to sign, and the retry line after a stroke that missed the dots.
  for (const char* words : {"SignHere", "TryAgain"}) {
    if (engine::Transform* t = area.root->transform().find_child(words)) must_read(t->game_object());
  }
  area.root->set_active(false);
  {
    auto& animator = check.add<engine::Animator>();
    auto rest = std::make_shared<engine::AnimationClip>("Idle", 0.1f);
    rest->active("Paper", {{0.0f, false}});
    auto draw = std::make_shared<engine::AnimationClip>("Draw", 0.9f);
    // Seen from the slot's mouth on, where it is quick on its way out (and
    // gone there on its way in): never a small still paper in the slot.
    draw->active("Paper", {{0.0f, false}, {0.25f, true}})
        .position("Paper", {{0.0f, inside}, {0.25f, inside + glm::vec3(0, 0, -0.4f)}, {0.9f, signing}})
        .scale("Paper", {{0.0f, glm::vec3(0.45f)}, {0.9f, glm::vec3(1.0f)}});
    auto feed = std::make_shared<engine::AnimationClip>("Insert", 0.9f);
    feed->position("Paper", {{0.0f, signing}, {0.6f, inside + glm::vec3(0, 0, -0.4f)}, {0.9f, inside}})
        .scale("Paper", {{0.0f, glm::vec3(1.0f)}, {0.9f, glm::vec3(0.45f)}})
        .active("Paper", {{0.0f, true}, {0.6f, false}});
    animator.add_state("Idle", rest);
    animator.add_state("Draw", draw);
    animator.add_state("Insert", feed);
  }
  manager.check = check;
  manager.drawer = area.root;
  manager.drawable = area.canvas;
  station.check = area.root;

  signing_desk(e, area, tube, name, amount, {"Alex Morgan", "Sam Rivera", "Jo Patel", "Kim Novak", "Lee Chen", "Teller"});
  // What the check says decides what the machine is told: whose it is, how much.
  for (GameObject* words : {&pay_to, &name, &amount}) must_read(*words);

  // First sight: the finger pressing the next key, just in front of it and
  // at its lower edge, so the key's digit still reads.
  GameObject& hint_object = e.create("AtmHint");
  auto& slots = hint_object.add<AtmHint>();
  slots.manager = manager;
  slots.digitKeys = digit_keys;
  slots.slot_colour = screen_text;
  engine::Ref<AtmHint> asks(&slots);
  Hint& hint = kit::hint(e, "KeyHint", Hint::Motion::Press, [asks] { return HintStep{asks ? asks->target() : nullptr}; });
  hint.finger = ghost_finger(e, "KeyFinger", 0.12f, &hint_object);
  hint.offset = {0.0f, -0.09f, -0.12f};
  hint.lift = {0, 0, -0.08f};
  hint.period = 1.05f;

  GameObject& canvas = screen_canvas(e);
  // The tip beside the machine sideways, under it upright: never over the
  // keypad it speaks of.
  GameObject& tip = ui_image(canvas, "gameTip", {0.0f, 0.5f}, {244, 0}, {440, 300}, palette::pill, 40);
  engine::Text& tip_text = ui_text(tip, "Text", "Type the PIN from the screen, then press ENTER", {0.5f, 0.5f}, {0, 0},
                                   {400, 260}, type::body, palette::paper);
  tip_text.game_object().get<engine::RectTransform>()->stretch({20, 20, 20, 20});
  must_read(tip_text.game_object());
  auto& narrow = tip.add<NarrowPlacement>();
  narrow.side_margin = 24.0f;
  narrow.narrow_below = 1248.0f;
  narrow.narrow = NarrowPlacement::Place{{0.5f, 1.0f}, {0, -130}, {760, 200}};
  manager.gameTip = tip;
  wire_end_of_level(manager, canvas, {0, 3.2f, -1.6f});
  GameObject& intro = start_control(canvas, manager_object, "BeginATM", "START", "Withdraw cash at the machine");

  // Upright, the machine's screen, keypad and card slot across the width (before START with its sign
  // and the tube beside it); from the check's coming out until it is fed back
  // in, the check.
  auto& layout = kit::upright_layout(view);
  layout.box_min = {-1.15f, 0.62f, kFront - 0.05f};
  layout.box_max = {1.15f, 3.14f, kFront};
  layout.margins.w = 250.0f * kCssPxPerUnit;  // the tip's band at the bottom
  engine::Ref<engine::Animator> drawn = check.get<engine::Animator>();
  engine::Ref<GameObject> waiting = intro;
  layout.stages.push_back({[drawn] { return drawn && drawn->is_in_state("Draw"); },
                           signing - glm::vec3(1.25f, 0.55f, 0.05f), signing + glm::vec3(1.25f, 0.55f, 0.05f)});
  layout.stages.push_back({[waiting] { return waiting && waiting->active_in_hierarchy(); },
                           {-1.5f, 0.0f, kFront - 0.05f}, {2.1f, 4.4f, kFront}});
}

}  // namespace scenes
