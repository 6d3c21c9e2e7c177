#include "scenes/bank_robbery_scene.h"

#include <cmath>
#include <memory>

#include "components/narrow_placement.h"
#include "components/upright_layout.h"
#include "levels/security/bank_robbery.h"
#include "levels/security/robbery_hint.h"
#include "platform/anim/animator.h"
#include "platform/look/character_look.h"
#include "platform/physics/collider.h"
#include "frame/game_layers.h"
#include "platform/render/camera.h"
#include "platform/render/sprite.h"
#include "scenes/feedback.h"
#include "scenes/hint.h"
#include "scenes/kit.h"

namespace scenes {

using namespace kit;
using engine::GameObject;
using engine::Mesh;

namespace {

constexpr float kFloor = 0.04f;       // where everyone stands (the hostages are put here at the start)
constexpr float kCounterTop = 1.0f;
constexpr float kTurn = 110.0f;       // degrees the robber turns to either side
constexpr float kTurnSeconds = 0.6f;
constexpr float kConeLength = 4.4f;
constexpr float kConeHalfAngle = 30.0f;  // degrees
const glm::vec3 kRobberAt{0.0f, kFloor, 2.2f};
const float kButtonX[] = {-1.8f, 0.0f, 1.8f};
constexpr float kButtonZ = -1.0f;

constexpr glm::vec4 kIdleRed = hex("#7a1f1f");
constexpr glm::vec4 kLitYellow = hex("#ffe14d");
constexpr glm::vec4 kSentGreen = hex("#2ecc55");
constexpr glm::vec4 kRadarRed = hex("#ff3b30");
constexpr glm::vec4 kMarble = hex("#c9c0b3");
constexpr glm::vec4 kNavy = hex("#1f3a68");

// The radar cone's picture: a red wedge from its tip (bottom middle) to a
// rounded far edge (top), fading out towards the far end, with bright rims.
std::string radar_sprite(engine::Engine& e) {
  std::string path = "BankRobbery/Radar";
  engine::Sprites& sprites = engine::Sprites::of(e);
  if (sprites.contains(path)) return path;
  const int size = 256;
  engine::Image8 art(size, size, glm::vec4(0.0f));
  const float half = glm::radians(kConeHalfAngle);
  const float width = 2.0f * kConeLength * engine::same_tan(half);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // Pixel centre in world units from the tip: across and along the cone.
      const float across = ((static_cast<float>(x) + 0.5f) / static_cast<float>(size) - 0.5f) * width;
      const float along = (1.0f - (static_cast<float>(y) + 0.5f) / static_cast<float>(size)) * kConeLength;
      const float reach = std::sqrt(across * across + along * along);
      const float angle = engine::same_atan2(std::abs(across), along);
      if (reach > kConeLength || angle > half) continue;
      const float rim = std::max(1.0f - (half - angle) * kConeLength / 0.12f, 1.0f - (kConeLength - reach) / 0.12f);
      const float alpha = glm::mix(0.55f, 0.2f, reach / kConeLength);
      art.set_pixel(x, y, glm::vec4(glm::vec3(kRadarRed), std::max(alpha, rim > 0.0f ? 0.85f : 0.0f)));
    }
  }
  sprites.add(path, std::move(art));
  return path;
}

GameObject& solid(engine::Engine& e, std::string name, glm::vec3 position, glm::vec3 size, glm::vec4 color,
                  GameObject* parent = nullptr) {
  GameObject& o = primitive(e, std::move(name), Mesh::Box, position, size, color, parent);
  o.add<engine::BoxCollider>();
  return o;
}

engine::Look plain_look(glm::vec4 skin, glm::vec4 top, glm::vec4 bottom, glm::vec4 hair, bool bald) {
  engine::Look look;
  look.skin = skin;
  look.top = top;
  look.bottom = bottom;
  look.hair = hair;
  look.shoes = hex("#1b1b1b");
  look.bald = bald;
  return look;
}

// The bank hall: floor, walls, the teller windows at the back, a door on the left.
void hall(engine::Engine& e) {
  // Floor and walls reach well past the landscape frame, so an upright phone
  // sees more of the hall above and below rather than sky.
  primitive(e, "Floor", Mesh::Plane, {0, kFloor, -2}, {1.6f, 1, 2.0f}, kMarble);
  primitive(e, "Carpet", Mesh::Plane, {0, kFloor + 0.005f, 2.2f}, {0.5f, 1, 0.45f}, hex("#9c2f3a"));
  primitive(e, "BackWall", Mesh::Box, {0, 5.0f, 6.6f}, {16, 10.0f, 0.3f}, palette::wall);
  primitive(e, "LeftWall", Mesh::Box, {-7.2f, 5.0f, 0.0f}, {0.3f, 10.0f, 13.5f}, palette::wall);
  primitive(e, "RightWall", Mesh::Box, {7.2f, 5.0f, 0.0f}, {0.3f, 10.0f, 13.5f}, palette::wall);
  primitive(e, "Moulding", Mesh::Box, {0, 3.9f, 6.42f}, {14.4f, 0.12f, 0.08f}, palette::wood_dark);
  // The name on a plaque on the middle window's desk, below the heads-up
  // display's bands on every screen shape.
  primitive(e, "BankPlaque", Mesh::Box, {0, 0.55f, 6.02f}, {2.3f, 0.9f, 0.04f}, kNavy);
  label3d(e, "BankSign", "BANK", {0, 0.55f, 5.99f}, 0.85f, palette::gold);
  for (int i = 0; i < 3; ++i) {
    const float x = -3.6f + 3.6f * static_cast<float>(i);
    GameObject& window = e.create("TellerWindow", nullptr);
    window.transform().local_position = {x, 0, 6.3f};
    primitive(e, "Desk", Mesh::Box, {0, 0.55f, 0}, {2.6f, 1.1f, 0.5f}, palette::wood, &window);
    primitive(e, "Glass", Mesh::Box, {0, 1.75f, 0.05f}, {2.4f, 1.3f, 0.05f}, hex("#cfe8f5"), &window);
    primitive(e, "Frame", Mesh::Box, {0, 2.45f, 0.05f}, {2.6f, 0.12f, 0.1f}, palette::wood_dark, &window);
  }
  for (float x : {-5.6f, 5.6f}) {
    primitive(e, "Pillar", Mesh::Cylinder, {x, 2.0f, 5.2f}, {0.6f, 2.0f, 0.6f}, hex("#d9d2c3"));
  }
  // The entrance, where the police come in.
  primitive(e, "DoorFrame", Mesh::Box, {-7.0f, 1.35f, 1.0f}, {0.35f, 2.7f, 1.9f}, palette::wood_dark);
  primitive(e, "Doorway", Mesh::Box, {-6.95f, 1.25f, 1.0f}, {0.38f, 2.45f, 1.5f}, hex("#6fa8d8"));
}

// A hostage with raised, trembling hands; "Win" makes them jump and wave.
GameObject& hostage(engine::Engine& e, int index, glm::vec3 at, float yaw, bool random_speed) {
  engine::CharacterOptions options;
  options.name = "Hostages[" + std::to_string(index) + "]";
  options.position = at;
  options.yaw = yaw;
  GameObject& person = engine::make_character(e, nullptr, options);

  auto scared = clip("Scared", 0.8f, true);
  scared->euler("Model/ShoulderL", {{0.0f, {168, 0, 14}}, {0.4f, {176, 0, 8}}, {0.8f, {168, 0, 14}}})
      .euler("Model/ShoulderR", {{0.0f, {168, 0, -14}}, {0.4f, {176, 0, -8}}, {0.8f, {168, 0, -14}}})
      .position("Model", {{0.0f, {0, 0, 0}}, {0.4f, {0, -0.03f, 0}}, {0.8f, {0, 0, 0}}});
  auto win = clip("Win", 0.7f, true);
  win->euler("Model/ShoulderL", {{0.0f, {150, 0, 40}}, {0.35f, {180, 0, 10}}, {0.7f, {150, 0, 40}}})
      .euler("Model/ShoulderR", {{0.0f, {150, 0, -40}}, {0.35f, {180, 0, -10}}, {0.7f, {150, 0, -40}}})
      .position("Model", {{0.0f, {0, 0, 0}}, {0.35f, {0, 0.3f, 0}}, {0.7f, {0, 0, 0}}});
  auto& animator = person.add<engine::Animator>();
  animator.add_state("Scared", scared);
  animator.add_state("Win", win);
  if (random_speed) person.add<AnimationModifier>().BankRobbery = true;
  person.set_active(false);
  return person;
}

// The robber: a masked figure with a pistol on a turning pivot that also
// carries his radar cone and the radar's collider.
GameObject& robber(engine::Engine& e, RobberyLevel_Manager& manager) {
  GameObject& root = e.create("maskedTheif");
  root.transform().local_position = kRobberAt;
  root.transform().set_local_euler({0, 180, 0});
  GameObject& turn = e.create("Turn", &root);

  engine::CharacterOptions options;
  options.name = "Robber";
  options.random_look = false;
  GameObject& body = engine::make_character(e, &turn, options);
  const glm::vec4 black = hex("#202226");
  body.get<engine::CharacterLook>()->apply(plain_look(hex("#2b2d33"), black, hex("#34363d"), black, true));
  engine::Transform* head = body.transform().find_child("Model")->find_child("Head");
  // The balaclava's eye slit.
  primitive(e, "EyeSlit", Mesh::Box, {0, 0.08f, 0.42f}, {0.62f, 0.16f, 0.2f}, hex("#f1c9a5"), &head->game_object());
  engine::Transform* model = body.transform().find_child("Model");
  engine::Transform* shoulder = model->find_child("ShoulderR");
  shoulder->set_local_euler({-90, 0, 0});  // aiming ahead
  GameObject& weapon = e.create("thiefWeapon", &shoulder->game_object());
  weapon.transform().local_position = {0, -0.68f, 0};
  primitive(e, "Barrel", Mesh::Box, {0, -0.12f, 0.02f}, {0.08f, 0.34f, 0.1f}, hex("#15161a"), &weapon);
  primitive(e, "Grip", Mesh::Box, {0, 0.02f, -0.09f}, {0.07f, 0.1f, 0.16f}, hex("#3a2a1e"), &weapon);
  manager.thiefWeapon = weapon;

  // The radar: what he watches, drawn on the floor and felt by the manager's volume.
  auto cone_material = engine::Material::unlit(glm::vec4(1.0f, 1.0f, 1.0f, 0.98f));
  cone_material->set_texture("_MainTex", radar_sprite(e));
  GameObject& radar = e.create("Radar", &turn);
  radar.tag = "Radar";
  radar.layer = game_layers::Unseen;
  radar.add<engine::BoxCollider>(glm::vec3(1.0f), glm::vec3(0, 1.0f, 3.2f));
  GameObject& cone = e.create("Cone", &radar);
  cone.transform().local_position = {0, kCounterTop + 0.06f - kFloor, kConeLength * 0.5f};
  cone.transform().set_local_euler({90, 0, 0});
  cone.transform().local_scale = {2.0f * kConeLength * engine::same_tan(glm::radians(kConeHalfAngle)), kConeLength,
                                  1.0f};
  cone.add<engine::MeshRenderer>(Mesh::Quad, cone_material).cast_shadows = false;

  // "!" over his head while he is alarmed; it faces the camera.
  GameObject& alert = label3d(e, "Alert", "!", {0, 2.35f, 0}, {0, 180, 0}, 0.7f, hex("#ffcc00"), &root);
  alert.set_active(false);

  // Turning: every swing ends before the next begins, so he never jumps.
  auto& animator = root.add<engine::Animator>();
  auto swing = [&](const char* name, float from, float to) {
    auto c = clip(name, kTurnSeconds * std::abs(to - from) / kTurn);
    c->euler("Turn", {{0.0f, {0, from, 0}}, {c->length(), {0, to, 0}}});
    animator.add_state(name, c);
  };
  auto hold = clip("Focus", 0.25f);
  hold->euler("Turn", {{0.0f, {0, 0, 0}}});
  animator.add_state("Focus", hold);
  swing("Right", 0, kTurn);
  swing("Left", 0, -kTurn);
  swing("RightToFocus", kTurn, 0);
  swing("LeftToFocus", -kTurn, 0);
  swing("RightToLeft", kTurn, -kTurn);
  swing("LeftToRight", -kTurn, kTurn);
  auto capture = clip("Capture", 0.8f);
  capture->euler("Turn/Robber/Model/ShoulderL", {{0.0f, {0, 0, 0}}, {0.5f, {180, 0, 12}}})
      .euler("Turn/Robber/Model/ShoulderR", {{0.0f, {-90, 0, 0}}, {0.5f, {180, 0, -12}}})
      .position("Turn/Robber/Model", {{0.0f, {0, 0, 0}}, {0.8f, {0, -0.12f, 0}}});
  animator.add_state("Capture", capture);

  animator.add_transition({.from = "", .to = "Capture", .trigger = "Capture"});
  auto turn_on = [&](const char* from, const char* to, const char* trigger) {
    animator.add_transition({.from = from, .to = to, .trigger = trigger, .has_exit_time = true});
  };
  for (const char* front : {"Focus", "RightToFocus", "LeftToFocus"}) {
    turn_on(front, "Right", "Right");
    turn_on(front, "Left", "Left");
  }
  for (const char* right : {"Right", "LeftToRight"}) {
    turn_on(right, "RightToFocus", "Focus");
    turn_on(right, "RightToLeft", "Left");
  }
  for (const char* left : {"Left", "RightToLeft"}) {
    turn_on(left, "LeftToFocus", "Focus");
    turn_on(left, "LeftToRight", "Right");
  }
  root.set_active(false);
  return root;
}

// One alarm button on the counter: the cap (first child: collider, look and
// "Buzz"), a hand that presses it, its housing and an "SOS" plate.
GameObject& alarm_button(engine::Engine& e, int index, RobberyLevel_Manager& manager) {
  GameObject& root = e.create("SOS_Buttons[" + std::to_string(index) + "]");
  root.transform().local_position = {kButtonX[index], kCounterTop, kButtonZ};

  GameObject& cap = e.create("Backcolor", &root);
  cap.transform().local_position = {0, 0.16f, 0};
  cap.transform().local_scale = {0.62f, 0.07f, 0.62f};
  cap.add<engine::MeshRenderer>(Mesh::Cylinder, manager.idleButton);
  cap.add<engine::BoxCollider>(glm::vec3(1.5f, 6.0f, 1.5f));  // a fingertip each way, upright too
  auto buzz = clip("Buzz", 0.3f);
  buzz->position("", {{0.0f, {0, 0.16f, 0}}, {0.1f, {0, 0.1f, 0}}, {0.3f, {0, 0.16f, 0}}});
  auto& cap_animator = cap.add<engine::Animator>();
  cap_animator.add_state("Idle", clip("Idle", 0.1f));
  cap_animator.add_state("Buzz", buzz);

  GameObject& hand_click = e.create("HandClick", &root);
  GameObject& hand = e.create("Hand", &hand_click);
  const glm::vec4 skin = hex("#f1c9a5");
  primitive(e, "Palm", Mesh::Sphere, {0, 0.32f, -0.12f}, {0.32f, 0.22f, 0.36f}, skin, &hand);
  primitive(e, "Finger", Mesh::Capsule, {0, 0.12f, 0}, {0.1f, 0.12f, 0.1f}, skin, &hand);
  primitive(e, "Sleeve", Mesh::Cylinder, {0, 0.42f, -0.45f}, {0.3f, 0.2f, 0.3f}, kNavy, &hand)
      .transform()
      .set_local_euler({70, 0, 0});
  hand.set_active(false);
  auto press = clip("Buzz", 0.5f);
  press->active("Hand", {{0.0f, true}, {0.5f, false}})
      .position("Hand", {{0.0f, {0, 0.7f, -0.3f}}, {0.18f, {0, 0.12f, 0}}, {0.32f, {0, 0.12f, 0}}, {0.5f, {0, 0.7f, -0.3f}}});
  auto& hand_animator = hand_click.add<engine::Animator>();
  hand_animator.add_state("Idle", clip("Idle", 0.1f));
  hand_animator.add_state("Buzz", press);

  primitive(e, "Housing", Mesh::Box, {0, 0.05f, 0}, {0.95f, 0.1f, 0.95f}, hex("#f2c230"), &root);
  primitive(e, "Stripe", Mesh::Box, {0, 0.101f, 0}, {0.8f, 0.005f, 0.8f}, hex("#1e1e1e"), &root);
  primitive(e, "Plate", Mesh::Box, {0, 0.32f, 0.55f}, {0.9f, 0.5f, 0.06f}, hex("#1e2a3a"), &root);
  label3d(e, "Label", "SOS", {0, 0.34f, 0.51f}, 0.28f, palette::paper, &root);

  // The glow while lit: a halo round the cap that swells and fades, and rises
  // and falls with it.
  GameObject& glow = e.create("Glow", &root);
  GameObject& halo = primitive(e, "Halo", Mesh::Cylinder, {0, 0.16f, 0}, {0.95f, 0.02f, 0.95f}, kLitYellow, &glow);
  halo.get<engine::MeshRenderer>()->material = engine::Material::unlit(glm::vec4(glm::vec3(kLitYellow), 0.55f));
  halo.get<engine::MeshRenderer>()->cast_shadows = false;
  auto pulse = clip("Pulse", 0.8f, true);
  pulse->scale("Halo", {{0.0f, {0.8f, 0.02f, 0.8f}}, {0.4f, {1.2f, 0.02f, 1.2f}}, {0.8f, {0.8f, 0.02f, 0.8f}}})
      .position("", {{0.0f, {0, 0, 0}}, {0.4f, {0, 0.08f, 0}}, {0.8f, {0, 0, 0}}});
  auto& glow_animator = glow.add<engine::Animator>();
  glow_animator.add_state("Pulse", pulse);
  glow_animator.set_default_state("Pulse");
  glow.set_active(false);

  auto& button = root.add<DynamicButton>();
  button.HandClick = hand_click;
  button.Glow = glow;
  return root;
}

// The police: an officer who walks in from the door, and a siren light over it.
void police(engine::Engine& e, RobberyLevel_Manager& manager) {
  engine::CharacterOptions options;
  options.name = "policeCharacter";
  options.position = {-6.2f, kFloor, 1.0f};
  options.yaw = 90;
  options.random_look = false;
  GameObject& officer = engine::make_character(e, nullptr, options);
  officer.get<engine::CharacterLook>()->apply(plain_look(hex("#e0b08a"), kNavy, hex("#172a4a"), hex("#3b2a20"), false));
  engine::Transform* head = officer.transform().find_child("Model")->find_child("Head");
  primitive(e, "Cap", Mesh::Cylinder, {0, 0.42f, 0}, {1.05f, 0.18f, 1.05f}, kNavy, &head->game_object());
  primitive(e, "Badge", Mesh::Box, {0.1f, 1.32f, 0.16f}, {0.08f, 0.08f, 0.02f}, palette::gold,
            &officer.transform().find_child("Model")->game_object());
  auto arrive = clip("Arrive", 2.0f);
  arrive->position("", {{0.0f, {-6.2f, kFloor, 1.0f}}, {1.6f, {-2.2f, kFloor, 1.4f}}})
      .euler("Model/HipL", {{0.0f, {25, 0, 0}}, {0.4f, {-25, 0, 0}}, {0.8f, {25, 0, 0}}, {1.2f, {-25, 0, 0}}, {1.6f, {0, 0, 0}}})
      .euler("Model/HipR", {{0.0f, {-25, 0, 0}}, {0.4f, {25, 0, 0}}, {0.8f, {-25, 0, 0}}, {1.2f, {25, 0, 0}}, {1.6f, {0, 0, 0}}})
      .euler("Model/ShoulderR", {{0.0f, {0, 0, 0}}, {1.6f, {0, 0, 0}}, {2.0f, {-90, 0, 0}}});
  officer.add<engine::Animator>().add_state("Arrive", arrive);
  officer.set_active(false);
  manager.policeCharacter = officer;

  GameObject& siren = e.create("policeSiren");
  siren.transform().local_position = {-6.8f, 2.95f, 1.0f};
  primitive(e, "Bar", Mesh::Box, {0, 0, 0}, {0.3f, 0.16f, 1.3f}, hex("#2b2d33"), &siren);
  GameObject& red = primitive(e, "Red", Mesh::Sphere, {0.05f, 0.12f, -0.35f}, glm::vec3(0.32f), hex("#ff2a2a"), &siren);
  GameObject& blue = primitive(e, "Blue", Mesh::Sphere, {0.05f, 0.12f, 0.35f}, glm::vec3(0.32f), hex("#2a6bff"), &siren);
  red.get<engine::MeshRenderer>()->material = engine::Material::unlit(hex("#ff2a2a"));
  blue.get<engine::MeshRenderer>()->material = engine::Material::unlit(hex("#2a6bff"));
  label3d(e, "Label", "POLICE", {0.2f, -0.3f, 0}, {0, -90, 0}, 0.3f, palette::paper, &siren);
  auto flash = clip("Flash", 0.6f, true);
  flash->color("Red", {{0.0f, hex("#ff2a2a")}, {0.3f, hex("#5a1010")}, {0.6f, hex("#ff2a2a")}})
      .color("Blue", {{0.0f, hex("#10205a")}, {0.3f, hex("#2a6bff")}, {0.6f, hex("#10205a")}});
  siren.add<engine::Animator>().add_state("Flash", flash);
  siren.set_active(false);
  manager.policeSiren = siren;
}

}  // namespace

// How far under the heads-up display the robber's banner hangs, in canvas units.
constexpr float kBannerDrop = 108.0f;

void build_bank_robbery_scene(engine::Engine& e) {
  // Above the hall, where an upright phone looks past the walls, the ceiling's colour.
  GameObject& view = camera(e, {0, 5.6f, -5.4f}, {36, 0, 0}, 52);
  light(view, looks::security);
  view.get<engine::Camera>()->clear_color = hex("#efe6d6");
  // The counter with its buttons, the robber and the hostages around him.
  frame_play_area(view, {-4.3f, 0.0f, -1.7f}, {4.3f, 2.4f, 4.3f});
  // The banner under the heads-up display keeps its band clear too.
  auto& area = *view.get<engine::Camera>()->play_area;
  area.margins.y += kBannerDrop * kCssPxPerUnit;
  area.tall_margins->y += kBannerDrop * kCssPxPerUnit;
  {
    // Upright, the counter and its buttons across the width, the robber and
    // the hostages beside him behind it.
    auto& layout = kit::upright_layout(view);
    layout.margins.y += kBannerDrop * kCssPxPerUnit;
    layout.box_min = {-2.9f, 0.0f, -1.7f};
    layout.box_max = {2.9f, 2.4f, 4.3f};
  }
  hall(e);

  // The manager's object is the alarm area: the volume the robber's radar
  // enters while he watches the buttons. It takes no taps.
  GameObject& manager_object = e.create("RobberyLevel_Manager");
  manager_object.layer = game_layers::Unseen;
  manager_object.transform().local_position = {0, kCounterTop, kButtonZ + 0.1f};
  manager_object.add<engine::BoxCollider>(glm::vec3(5.6f, 1.4f, 2.2f)).is_trigger = true;
  auto& manager = manager_object.add<RobberyLevel_Manager>();
  manager.idleButton = engine::Material::lit(kIdleRed);
  manager.activeButton = engine::Material::unlit(kLitYellow);
  manager.completedButton = engine::Material::lit(kSentGreen);

  // The counter the alarm buttons sit on, between the player and the robber.
  GameObject& counter = e.create("Counter");
  GameObject& top = solid(e, "Top", {0, kCounterTop - 0.05f, kButtonZ}, {6.4f, 0.1f, 1.3f}, palette::wood, &counter);
  // Upright, the counter runs on towards the player, where the narrow screen
  // would otherwise look down onto bare floor below it: the teller's desk.
  upright_table_runs(e, counter, top, palette::wood, {0, 0}, {-3, -1});
  primitive(e, "Front", Mesh::Box, {0, (kCounterTop - 0.1f) * 0.5f, kButtonZ - 0.55f}, {6.2f, kCounterTop - 0.1f, 0.1f},
            palette::wood_dark, &counter);
  for (int i = 0; i < 3; ++i) manager.SOS_Buttons.emplace_back(alarm_button(e, i, manager));
  manager.feedback = move_feedback(e);

  manager.maskedTheif = robber(e, manager).get<engine::Animator>();
  const struct {
    glm::vec3 at;
    float yaw;
    bool random_speed;
  } kHostages[] = {
      {{-3.7f, 0.0f, 2.4f}, 150, true},
      {{-2.5f, 0.0f, 3.9f}, 165, false},
      {{3.7f, 0.0f, 2.4f}, 210, true},
      {{2.5f, 0.0f, 3.9f}, 195, true},
  };
  for (int i = 0; i < 4; ++i) {
    manager.Hostages.emplace_back(
        hostage(e, i, kHostages[i].at, kHostages[i].yaw, kHostages[i].random_speed).get<engine::Animator>());
  }
  police(e, manager);

  // The hints: which button is lit, a ghost finger on it, the robber's alarm.
  GameObject& hint_object = e.create("RobberyHint");
  auto& hint = hint_object.add<RobberyHint>();
  hint.manager = manager;
  hint.alert = manager.maskedTheif->transform().find_child("Alert")->game_object();
  GameObject& marker = e.create("LitMarker", &hint_object);
  GameObject& ring = primitive(e, "Ring", Mesh::Cylinder, {0, 0.2f, 0}, {1.25f, 0.01f, 1.25f}, kLitYellow, &marker);
  ring.get<engine::MeshRenderer>()->material = engine::Material::unlit(glm::vec4(glm::vec3(kLitYellow), 0.5f));
  label3d(e, "Label", "TAP!", {0, 1.2f, 0.35f}, {20, 0, 0}, 0.42f, kLitYellow, &marker);
  engine::Ref<RobberyLevel_Manager> level(&manager);
  const auto lit = [level](bool first_only) {
    const bool playing = level && level->init && level->gameState != RobberyLevel_Manager::GameState::Win;
    DynamicButton* button = playing && (!first_only || level->completedButtons == 0) ? RobberyHint::lit_button(*level) : nullptr;
    return HintStep{button ? &button->game_object() : nullptr};
  };
  Hint& tap_here = kit::hint(e, "LitHint", Hint::Motion::Pulse, [lit] { return lit(false); });
  tap_here.marker = marker;
  tap_here.throb = 0.12f;
  tap_here.period = 0.8f;
  // A ghost finger dipping onto it and lifting again, until the first alarm is sent.
  Hint& press = kit::hint(e, "PressHint", Hint::Motion::Press, [lit] { return lit(true); });
  press.finger = ghost_finger(e, "HintFinger", 0.35f, &hint_object, RingFacing::Up);
  press.offset = {0.0f, 0.35f, -0.1f};
  press.lift = {0.0f, 0.45f, 0.0f};
  press.bob = 0.0f;  // the marker's hint bobs the button

  GameObject& canvas = screen_canvas(e);
  // Under the heads-up display (two rows of it upright), as wide as the screen allows.
  GameObject& banner = ui_image(canvas, "Banner", {0.5f, 0.0f}, {0, 70 + kBannerDrop}, {1060, 96}, palette::pill, 48);
  auto& banner_fit = banner.add<NarrowPlacement>();
  banner_fit.side_margin = 24.0f;
  banner_fit.narrow_below = kHudOneRowWidth;
  banner_fit.narrow = NarrowPlacement::Place{{0.5f, 0.0f}, {0, 178 + kBannerDrop}, {1060, 96}};

  hint.bannerText = &ui_text(banner, "bannerText", "", {0.5f, 0.5f}, {0, 0}, {1020, 80}, type::label, palette::paper);
  hint.bannerText->bold = true;
  hint.bannerText->game_object().get<engine::RectTransform>()->stretch({20, 8, 20, 8});
  must_read(hint.bannerText->game_object());
  banner.set_active(false);
  hint.banner = banner;
  wire_end_of_level(manager, canvas, {0, 3.5f, 1.0f});  // the panel over the banner
  start_control(canvas, manager_object, "InitGame", "START",
                "Press the alarm buttons while the robber looks away");
  // What the player must read and touch, for the player's-eye check.
  must_touch_all(e, {"Backcolor"});
  must_read_all(e, {"BankSign"});
}

}  // namespace scenes
