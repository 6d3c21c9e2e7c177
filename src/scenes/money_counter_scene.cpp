#include "scenes/money_counter_scene.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>

#include "components/upright_layout.h"
#include "components/upright_pose.h"
#include "effects/money_burst.h"
#include "frame/game_layers.h"
#include "levels/cash/counter_hint.h"
#include "levels/cash/money_counter.h"
#include "platform/anim/animator.h"
#include "platform/physics/collider.h"
#include "platform/render/particles.h"
#include "scenes/hint.h"
#include "scenes/kit.h"

namespace scenes {

using namespace kit;
using engine::GameObject;
using engine::Mesh;

namespace {

constexpr float kTableTop = 1.0f;
// In front of the machine's mouth, far enough out that the bundle's stamp
// stands below the display and PRESS, never over them.
const glm::vec3 kSpawn{0.0f, kTableTop + 0.02f, -0.62f};
constexpr float kBasketZ = -1.55f;
// Faces tilted by this much about x look straight at the camera.
constexpr float kFacing = 45.0f;
// The camera's look down upright, steeper than sideways's 45.
constexpr float kUprightPitch = 72.0f;
constexpr float kUprightSignLean = 62.0f;  // the baskets' signs, upright
const glm::vec3 kFacingNormal{0.0f, 0.707f, -0.707f};
constexpr float kBasketX[] = {-2.5f, 0.0f, 2.5f};
// Upright the baskets stand in two rows in front of the machine (left and
// right, then the middle one), so the table is narrow and deep and fills
// the narrow screen.
const glm::vec2 kUprightBasket[] = {{-0.8f, -2.0f}, {0.0f, -3.75f}, {0.8f, -2.0f}};
const char* const kPlaces[] = {"Left", "Center", "Right"};
const char* const kStates[] = {"LeftDiv", "CenterDiv", "RightDiv"};

// The counted bundle: a brick of notes with a paper band and the stamp on
// top, and one animation per basket that drops it in.
engine::Prefab bundle_template() {
  return {"Money_Collectable", [](GameObject& bundle) {
            engine::Engine& e = bundle.engine();
            primitive(e, "Notes", Mesh::Box, {0, 0.07f, 0}, {0.9f, 0.14f, 0.46f}, palette::note_green, &bundle);
            primitive(e, "Band", Mesh::Box, {0, 0.07f, 0}, {0.34f, 0.15f, 0.47f}, palette::paper, &bundle);
            // The stamp: a card standing on the front of the bundle, facing the camera.
            const glm::vec3 card_at{0, 0.27f, -0.12f};
            GameObject& card = primitive(e, "Stamp", Mesh::Box, card_at, {0.92f, 0.5f, 0.02f}, hex("#fff6d6"), &bundle);
            card.transform().set_local_euler({kFacing, 0, 0});
            GameObject& sticker = label3d(e, "sticker", "", card_at + kFacingNormal * 0.015f, {kFacing, 0, 0}, 0.48f,
                                          hex("#b3261e"), &bundle);
            bundle.add<CollectableItem>().sticker = sticker.get<engine::TextMesh>();
            must_read(sticker);
            auto& animator = bundle.add<engine::Animator>();
            animator.add_state("Idle", std::make_shared<engine::AnimationClip>("Idle", 0.1f));
            for (int i = 0; i < 3; ++i) {
              // Into the basket where it stands now (upright it stands elsewhere).
              const engine::GameObject* target = e.find(std::string("Basket") + kPlaces[i]);
              const glm::vec3 at = target ? target->transform().position() : glm::vec3(kBasketX[i], kTableTop, kBasketZ);
              const glm::vec3 into{at.x, kTableTop + 0.38f, at.z};
              // A low arc, out in front of the machine: it never passes over the display or PRESS.
              const glm::vec3 over = glm::mix(kSpawn, into, 0.6f) + glm::vec3(0, 0.6f, 0);
              auto clip = std::make_shared<engine::AnimationClip>(kStates[i], 0.8f);
              clip->position("", {{0.0f, kSpawn}, {0.4f, over}, {0.8f, into}})
                  .scale("", {{0.0f, glm::vec3(1.0f)}, {0.6f, glm::vec3(0.9f)}, {0.8f, glm::vec3(0.7f)}});
              animator.add_state(kStates[i], clip);
            }
          }};
}

// A wicker basket with its number on a sign in front.
BasketSpot& basket(engine::Engine& e, GameObject& table, int place, engine::TextMesh*& label) {
  GameObject& root = e.create(std::string("Basket") + kPlaces[place], &table);
  root.layer = game_layers::CounterBasket;
  root.transform().local_position = {kBasketX[place], kTableTop, kBasketZ};
  root.add<UprightPose>().position = {kUprightBasket[place].x, kTableTop, kUprightBasket[place].y};
  root.add<engine::BoxCollider>(glm::vec3(1.5f, 0.9f, 1.5f), glm::vec3(0, 0.35f, -0.05f));
  // A shallow basket, so it hides nothing behind it.
  primitive(e, "Body", Mesh::Cylinder, {0, 0.17f, 0}, {1.3f, 0.17f, 1.3f}, palette::wicker, &root);
  for (float y : {0.09f, 0.24f}) {
    primitive(e, "Band", Mesh::Cylinder, {0, y, 0}, {1.33f, 0.02f, 1.33f}, palette::wood_dark, &root);
  }
  primitive(e, "Rim", Mesh::Cylinder, {0, 0.34f, 0}, {1.4f, 0.03f, 1.4f}, palette::wood_dark, &root);
  primitive(e, "Inside", Mesh::Cylinder, {0, 0.372f, 0}, {1.22f, 0.005f, 1.22f}, glm::mix(palette::wicker, palette::paper, 0.3f),
            &root);
  // The sign leans back towards the camera so the number reads at phone size
  // (upright further, towards the steeper look).
  const glm::vec3 sign_at{0, 0.22f, -0.9f};
  GameObject& sign = primitive(e, "Sign", Mesh::Box, sign_at, {1.3f, 0.56f, 0.05f}, palette::paper, &root);
  sign.transform().set_local_euler({kFacing, 0, 0});
  GameObject& number = label3d(e, "Number", "000", sign_at + kFacingNormal * 0.035f, {kFacing, 0, 0}, 0.42f, palette::ink, &root);
  const float lean = glm::radians(kUprightSignLean);
  auto& sign_upright = sign.add<UprightPose>();
  sign_upright.position = sign_at;
  sign_upright.euler = glm::vec3(kUprightSignLean, 0, 0);
  auto& number_upright = number.add<UprightPose>();
  number_upright.position = sign_at + glm::vec3(0, std::sin(lean), -std::cos(lean)) * 0.035f;
  number_upright.euler = glm::vec3(kUprightSignLean, 0, 0);
  label = number.get<engine::TextMesh>();
  auto& spot = root.add<BasketSpot>();
  spot.SpotText = label;
  spot.Left = place == 0;
  spot.Center = place == 1;
  spot.Right = place == 2;
  return spot;
}

// The counting machine: a body with a display, a button that presses in on
// "Buzz", and the two effects of a run.
GameObject& machine(engine::Engine& e, GameObject& table, MoneyCounter_GameManager& manager) {
  GameObject& root = e.create("Machine", &table);
  root.transform().local_position = {0, kTableTop, 0.75f};
  // The body takes taps too, so one beside the button is answered.
  root.layer = game_layers::CounterMachine;
  root.add<engine::BoxCollider>(glm::vec3(2.6f, 0.66f, 1.2f), glm::vec3(0.0f, 0.33f, 0.0f));
  // The body's upper part stands back behind the sloped front panels, so
  // their tops lean into no box that would hide them.
  primitive(e, "Body", Mesh::Box, {0, 0.12f, 0}, {2.6f, 0.24f, 1.2f}, hex("#3b4654"), &root);
  primitive(e, "BodyTop", Mesh::Box, {0, 0.42f, 0.08f}, {2.6f, 0.36f, 1.04f}, hex("#3b4654"), &root);
  primitive(e, "Hopper", Mesh::Box, {0, 0.62f, 0.1f}, {1.2f, 0.06f, 0.7f}, hex("#5c6977"), &root);
  primitive(e, "Mouth", Mesh::Box, {0, 0.08f, -0.61f}, {1.1f, 0.12f, 0.04f}, palette::ink, &root);
  // The display on a sloped panel at the front, facing the camera.
  const glm::vec3 display_at{-0.65f, 0.42f, -0.62f};
  GameObject& screen = primitive(e, "Display", Mesh::Box, display_at, {1.0f, 0.5f, 0.03f}, hex("#0f1a12"), &root);
  screen.transform().set_local_euler({kFacing, 0, 0});
  GameObject& counter = label3d(e, "CounterText", "0", display_at + kFacingNormal * 0.02f, {kFacing, 0, 0}, 0.46f,
                                hex("#4dff7a"), &root);
  manager.CounterText = counter.get<engine::TextMesh>();

  GameObject& button = squash_on_press(e.create("Button", &root));
  button.layer = game_layers::CounterButton;
  button.transform().local_position = {0.65f, 0.6f, -0.3f};
  // The finger's target is wider than the cap (all of the machine's top right
  // corner), so the one control of the level is easy to hit on a phone.
  button.add<engine::BoxCollider>(glm::vec3(1.1f, 0.8f, 1.0f), glm::vec3(0.0f, 0.1f, -0.05f));
  primitive(e, "Base", Mesh::Cylinder, {0, 0.02f, 0}, {0.46f, 0.02f, 0.46f}, palette::ink, &button);
  primitive(e, "Cap", Mesh::Cylinder, {0, 0.08f, 0}, {0.36f, 0.05f, 0.36f}, hex("#e0433a"), &button);
  auto idle = std::make_shared<engine::AnimationClip>("Idle", 0.1f);
  idle->position("Cap", {{0.0f, {0, 0.08f, 0}}});
  auto buzz = std::make_shared<engine::AnimationClip>("Buzz", 0.35f);
  buzz->position("Cap", {{0.0f, {0, 0.08f, 0}}, {0.08f, {0, 0.035f, 0}}, {0.35f, {0, 0.08f, 0}}});
  auto& press = button.add<engine::Animator>();
  press.add_state("Idle", idle);
  press.add_state("Buzz", buzz);
  // On the front panel under the button, facing the player, where the button never hides it.
  const glm::vec3 caption_at{0.62f, 0.42f, -0.62f};
  primitive(e, "CaptionPlate", Mesh::Box, caption_at, {1.3f, 0.46f, 0.03f}, hex("#e0433a"), &root)
      .transform()
      .set_local_euler({kFacing, 0, 0});
  label3d(e, "Caption", "PRESS", caption_at + kFacingNormal * 0.02f, {kFacing, 0, 0}, 0.42f, palette::paper, &root);
  manager.Button = button;
  manager.hitLayers = engine::LayerMask::of({game_layers::CounterButton});
  manager.machineLayer = engine::LayerMask::of({game_layers::CounterMachine});

  // While it counts, notes riffle up out of the hopper and fall back in: up
  // from behind the display, nearly straight, so they never fly over it or
  // over the baskets' numbers in front.
  GameObject& collecting = e.create("CollectingVFX");
  collecting.transform().local_position = {0.0f, kTableTop + 0.66f, 0.85f};
  auto& riffle = collecting.add<engine::ParticleSystem>();
  money_burst(riffle);
  riffle.cone_angle = 12.0f;
  riffle.start_speed = {2.5f, 4.5f};
  riffle.start_lifetime = {0.6f, 0.9f};  // gone as they fall back in
  collecting.set_active(false);
  GameObject& stacking = e.create("StackingVFX");
  stacking.transform().local_position = {0, kTableTop + 0.8f, 0.85f};
  engine::particles::sparkle(stacking.add<engine::ParticleSystem>());
  stacking.set_active(false);
  manager.CollectingVFX = collecting;
  manager.StackingVFX = stacking;
  return root;
}

}  // namespace

void build_money_counter_scene(engine::Engine& e) {
  GameObject& view = camera(e, {0, 6.8f, -6.3f}, {45, 0, 0}, 45);
  light(view, looks::cash);
  // The baskets and their signs in front, the machine behind them up to its button.
  frame_play_area(view, {-3.3f, kTableTop, -2.6f}, {3.3f, kTableTop + 0.8f, 1.45f});  // the baskets' touch boxes too
  {
    // Upright, the baskets in two rows under a steeper look: the machine,
    // its display and the baskets fill the narrow screen.
    auto& layout = kit::upright_layout(view);
    layout.box_min = {kUprightBasket[0].x - 0.78f, kTableTop, kUprightBasket[1].y - 0.95f};
    layout.box_max = {kUprightBasket[2].x + 0.78f, kTableTop + 0.8f, 1.4f};
    auto& pose = view.add<UprightPose>();
    pose.position = view.transform().local_position;
    pose.euler = glm::vec3(kUprightPitch, 0, 0);
  }
  primitive(e, "Floor", Mesh::Plane, {0, 0, 0}, {4, 1, 4}, palette::floor);
  primitive(e, "Rug", Mesh::Plane, {0, 0.005f, -0.4f}, {1.3f, 1, 0.85f}, hex("#e3d2c9"));

  GameObject& manager_object = e.create("MoneyCounter_GameManager");
  auto& manager = manager_object.add<MoneyCounter_GameManager>();

  GameObject& table = e.create("Table");
  // Deep enough for the baskets' second row upright, and on to the bottom of
  // the narrow screen.
  primitive(e, "Top", Mesh::Box, {0, kTableTop - 0.06f, -2.6f}, {8.4f, 0.12f, 7.9f}, palette::wood, &table);
  for (glm::vec2 leg : {glm::vec2{-3.9f, -6.3f}, glm::vec2{3.9f, -6.3f}, glm::vec2{-3.9f, 1.1f}, glm::vec2{3.9f, 1.1f}}) {
    primitive(e, "Leg", Mesh::Box, {leg.x, (kTableTop - 0.12f) * 0.5f, leg.y}, {0.2f, kTableTop - 0.12f, 0.2f},
              palette::wood_dark, &table);
  }
  manager.Table = table;
  machine(e, table, manager);

  // The stack of notes in the hopper; it sinks into the machine round by round.
  GameObject& stack = e.create("MoneyPacket");
  stack.transform().local_position = {-0.15f, MoneyCounter_GameManager::kHiddenHeight, 0.85f};
  primitive(e, "Notes", Mesh::Box, {0, 0, 0}, {1.0f, 0.6f, 0.48f}, palette::note_green, &stack);
  primitive(e, "Band", Mesh::Box, {0, 0, 0}, {0.3f, 0.61f, 0.49f}, palette::paper, &stack);
  manager.MoneyPacket = stack;

  // The baskets read the three amounts in an order of their own.
  std::array<int, 3> order{0, 1, 2};
  for (int i = 2; i > 0; --i) std::swap(order[static_cast<size_t>(i)], order[static_cast<size_t>(e.random().range(0, i + 1))]);
  for (int place = 0; place < 3; ++place) {
    engine::TextMesh* label = nullptr;
    basket(e, table, place, label);
    const int round = order[static_cast<size_t>(place)];
    label->game_object().name = "roundValue" + std::to_string(round + 1);
    (round == 0 ? manager.roundValue1 : round == 1 ? manager.roundValue2 : manager.roundValue3) = label;
  }
  manager.spotLayer = engine::LayerMask::of({game_layers::CounterBasket});

  GameObject& spawn = e.create("spawn_Collectable");
  spawn.transform().local_position = kSpawn;
  manager.spawn_Collectable = spawn.transform();
  manager.Money_Collectable = bundle_template();

  // The table's "Show": the machine and the baskets bob up as play begins.
  auto show = std::make_shared<engine::AnimationClip>("Show", 0.6f);
  show->scale("Machine", {{0.0f, glm::vec3(1.0f)}, {0.2f, glm::vec3(1.06f)}, {0.6f, glm::vec3(1.0f)}});
  for (int place = 0; place < 3; ++place) {
    const std::string path = std::string("Basket") + kPlaces[place];
    const float t = 0.1f * static_cast<float>(place);
    show->scale(path, {{t, glm::vec3(1.0f)}, {t + 0.2f, glm::vec3(1.12f)}, {t + 0.45f, glm::vec3(1.0f)}});
  }
  auto& table_animator = table.add<engine::Animator>();
  table_animator.add_state("Idle", std::make_shared<engine::AnimationClip>("Idle", 0.1f));
  table_animator.add_state("Show", show);

  // First sight: the button pulses and a ghost finger presses it until the
  // first press; a wrong basket shakes and its number flashes red.
  GameObject& hint = e.create("CounterHint");
  auto& hint_logic = hint.add<CounterHint>();
  hint_logic.manager = manager;
  engine::Ref<CounterHint> asks(&hint_logic);
  const auto button = [asks] { return HintStep{asks ? asks->button_shown() : nullptr}; };
  Hint& throb = kit::hint(e, "ButtonPulse", Hint::Motion::Pulse, button);
  throb.throb = 0.15f;
  throb.period = 1.2f;
  Hint& press = kit::hint(e, "ButtonHint", Hint::Motion::Press, button);
  press.finger = ghost_finger(e, "HintFinger", 0.25f, &hint, RingFacing::Up);
  press.offset = {0, 0.35f, -0.12f};
  press.lift = {0, 0.25f, 0};
  press.period = 1.2f;
  press.bob = 0.0f;  // the pulse's hint bobs the button
  GameObject& lamp = primitive(e, "ReadyLamp", Mesh::Sphere, {0.95f, kTableTop + 0.64f, 1.15f}, glm::vec3(0.18f),
                               palette::go, &table);
  hint_logic.lamp = lamp.get<engine::MeshRenderer>();

  GameObject& canvas = screen_canvas(e);
  wire_end_of_level(manager, canvas, {0, 3.5f, -1.0f});
  manager.Play_UI = start_control(canvas, manager_object, "BeginATM", "START",
                                  "Press the button, then tap the basket with the bundle's number");
  // What the player must read and touch, for the player's-eye check.
  must_read_all(e, {"roundValue*", "CounterText", "Caption"});
  must_touch_all(e, {"Button", "Basket*"});
}

}  // namespace scenes
