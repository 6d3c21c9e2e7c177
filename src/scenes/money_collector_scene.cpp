#include "scenes/money_collector_scene.h"

#include "components/narrow_placement.h"
#include "components/upright_layout.h"
#include "components/upright_pose.h"

#include <string>
#include <vector>

#include "frame/game_layers.h"
#include "levels/cash/coin_scatter.h"
#include "levels/cash/collector_hint.h"
#include "levels/cash/money_collector.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/sprite.h"
#include "platform/ui/graphic.h"
#include "scenes/hint.h"
#include "scenes/kit.h"

namespace scenes {

using namespace kit;
using engine::GameObject;
using engine::Mesh;
using Division = ItemDivision::Division;
using CoinType = ItemDivision::CoinType;

namespace {

constexpr float kTableTop = 1.0f;
constexpr float kPlateTop = 1.08f;      // the dish floor coins lie on
constexpr float kCoinDiameter = 0.3f;
constexpr float kCoinThickness = 0.04f;
constexpr float kStartRowZ = 2.2f;     // heaps at the back, clear of the vacuum over a plate in front
constexpr float kTargetRowZ = -0.45f;   // empty plates at the front
constexpr float kPlateDiameter = 1.6f;
// The plates' names (and a target plate's share under its name), on the
// table in front of each plate: large enough to read on a phone, and far
// enough out that a coin at the plate's edge never lies over them.
constexpr float kPlateLabelHeight = 0.46f;
constexpr float kPlateLabelOut = 0.34f;  // from the plate's edge to the name's middle
constexpr float kShareBelow = 0.42f;     // from the name's middle to the share's
// A coin card of the screen (its picture, name and share), in canvas units.
constexpr glm::vec2 kCoinCardSize{260.0f, 200.0f};

struct CoinKind {
  Division division;
  CoinType type;
  const char* name;
  const char* label;
  glm::vec4 color;
  glm::vec4 emblem;
};

const CoinKind kKinds[] = {
    {Division::A, CoinType::Silver, "Silver", "SILVER", hex("#c9d1da"), hex("#8d97a3")},
    {Division::B, CoinType::Gold, "Gold", "GOLD", hex("#ffc83d"), hex("#c98a12")},
    {Division::C, CoinType::Diamond, "Diamond", "DIAMOND", hex("#7fe0ff"), hex("#ffffff")},
};

// Places a new child under a scaled parent by its world pose and size.
GameObject& child_at(GameObject& parent, GameObject& child, glm::vec3 world_position, glm::vec3 world_scale) {
  child.transform().local_position = world_position;
  child.transform().local_scale = world_scale;
  child.transform().set_parent(&parent.transform(), true);
  return child;
}

// One coin: a thin disc with an emblem, a box collider and a mesh collider of
// the same size, a rigid body and its type tag. Thicknesses differ a little,
// so coins lying side by side on a plate never show their faces at one height.
GameObject& coin(engine::Engine& e, const CoinKind& kind, glm::vec3 at, float turn, float thickness) {
  GameObject& c = e.create(std::string("Coin") + kind.name);
  c.tag = "coin";
  c.transform().local_position = at;
  c.transform().set_local_euler({0, turn, 0});
  c.transform().local_scale = {kCoinDiameter, thickness * 0.5f, kCoinDiameter};  // the unit cylinder is 2 high
  c.add<engine::MeshRenderer>(Mesh::Cylinder, engine::Material::lit(kind.color));
  c.add<engine::BoxCollider>(glm::vec3(1.0f, 2.0f, 1.0f));
  c.add<engine::MeshCollider>();
  c.add<engine::Rigidbody>();
  auto& tag = c.add<ItemDivision>();
  tag.division = kind.division;
  tag.coinType = kind.type;
  c.add<CollectedItem>();
  // The emblem on both faces: a ring on silver and gold, a gem on diamond
  // (a box turned a quarter-right on its corner: a lozenge from above, and
  // a dozen triangles where a sphere took a thousand).
  if (kind.type == CoinType::Diamond) {
    primitive(e, "Gem", Mesh::Box, {0, 0, 0}, {0.36f, 2.3f, 0.36f}, kind.emblem, &c).transform().set_local_euler({0, 45, 0});
  } else {
    primitive(e, "Ring", Mesh::Cylinder, {0, 0, 0}, {0.72f, 1.04f, 0.72f}, kind.emblem, &c);
    primitive(e, "Face", Mesh::Cylinder, {0, 0, 0}, {0.58f, 1.08f, 0.58f}, kind.color, &c);
  }
  return c;
}

// A plate: the dish the nozzle touches (its own mesh and box colliders, kept
// as trigger volumes so they never push a coin), a solid floor and its label.
GameObject& plate(engine::Engine& e, const std::string& name, const CoinKind& kind, glm::vec3 at, bool target) {
  GameObject& p = e.create(name);
  p.transform().local_position = {at.x, (kTableTop + kPlateTop) * 0.5f, at.z};
  p.transform().local_scale = {kPlateDiameter, (kPlateTop - kTableTop) * 0.5f, kPlateDiameter};
  const glm::vec4 dish = target ? glm::mix(kind.color, palette::paper, 0.7f) : hex("#f4f1ea");
  p.add<engine::MeshRenderer>(Mesh::Cylinder, engine::Material::lit(dish));
  auto& mesh = p.add<engine::MeshCollider>();
  auto& box = p.add<engine::BoxCollider>(glm::vec3(1.0f, 2.0f, 1.0f));
  mesh.is_trigger = box.is_trigger = true;
  mesh.set_enabled(false);  // the coin buttons and a full load switch them on
  box.set_enabled(false);
  auto& tag = p.add<ItemDivision>();
  tag.division = kind.division;
  tag.coinType = kind.type;
  tag.isPlate = target;

  if (target) {
    // First child: the counting zone, a thin volume on the dish floor, so a
    // coin is counted as it comes to rest there.
    GameObject& zone = e.create("CountingZone");
    child_at(p, zone, {at.x, kPlateTop + 0.005f, at.z}, glm::vec3(1.0f));
    zone.add<engine::BoxCollider>(glm::vec3(kPlateDiameter - 0.15f, 0.03f, kPlateDiameter - 0.15f)).is_trigger = true;
    zone.add<DivisionCounter>();
  }
  GameObject& floor = e.create("Dish");
  child_at(p, floor, {at.x, (kTableTop + kPlateTop) * 0.5f, at.z}, glm::vec3(1.0f));
  floor.add<engine::BoxCollider>(glm::vec3(kPlateDiameter - 0.1f, kPlateTop - kTableTop, kPlateDiameter - 0.1f));
  GameObject& rim = primitive(e, "Rim", Mesh::Cylinder, {at.x, kTableTop + 0.02f, at.z},
                              {kPlateDiameter + 0.12f, 0.02f, kPlateDiameter + 0.12f}, glm::mix(kind.emblem, palette::ink, 0.3f));
  rim.transform().set_parent(&p.transform(), true);
  // The type's name on the table in front of the plate, readable from the camera.
  must_read(label3d(e, "Label", kind.label, {at.x, kTableTop + 0.01f, at.z - kPlateDiameter * 0.5f - kPlateLabelOut}, {90, 0, 0},
                    kPlateLabelHeight, palette::ink));
  return p;
}

// A heap of coins on a start plate: layers of a jittered grid that settle in
// the first moments of the level.
void heap(engine::Engine& e, const CoinKind& kind, glm::vec3 at, int count) {
  engine::Random& random = e.random();
  for (int i = 0; i < count; ++i) {
    const int layer = i / 16, cell = i % 16, row = cell / 4;
    const float x = at.x - 0.51f + 0.34f * static_cast<float>(cell % 4) + random.range(-0.03f, 0.03f);
    const float z = at.z - 0.51f + 0.34f * static_cast<float>(row) + random.range(-0.03f, 0.03f);
    const float thickness = kCoinThickness * random.range(0.85f, 1.15f);
    const float y = kPlateTop + 0.03f + 0.055f * static_cast<float>(layer);
    coin(e, kind, {x, y, z}, random.range(0.0f, 90.0f), thickness);
  }
}

// The vacuum: a tinted glass canister whose parent follows the finger, the
// nozzle (the level manager and its trigger volume, from the dish up through
// the chamber), the point coins are drawn to, and the chamber's walls and
// floor (the blocker) that hold the load until it is poured.
// `inner` is half the chamber's width: a bigger load needs a bigger vacuum.
MoneyCollector_GameManager& vacuum(engine::Engine& e, glm::vec3 rest, float inner) {
  GameObject& root = e.create("Vacuum");
  root.transform().local_position = {rest.x, MoneyCollector_GameManager::kVacuumHeight, rest.z};
  const float y0 = MoneyCollector_GameManager::kVacuumHeight;

  GameObject& body = primitive(e, "VaccumObj", Mesh::Cylinder, {0, 1.99f - y0, 0}, {2 * inner + 0.11f, 0.61f, 2 * inner + 0.11f},
                               glm::vec4(0.85f, 0.92f, 1.0f, 0.45f), &root);
  body.get<engine::MeshRenderer>()->cast_shadows = false;
  primitive(e, "Mouth", Mesh::Cylinder, {0, 1.38f - y0, 0}, {2 * inner + 0.18f, 0.035f, 2 * inner + 0.18f}, palette::ink, &root);
  primitive(e, "Cap", Mesh::Cylinder, {0, 2.64f - y0, 0}, {1.0f, 0.05f, 1.0f}, palette::metal, &root);
  primitive(e, "Motor", Mesh::Cylinder, {0, 2.76f - y0, 0}, {0.55f, 0.08f, 0.55f}, hex("#e0633a"), &root);
  primitive(e, "Handle", Mesh::Box, {0, 2.9f - y0, 0}, {0.7f, 0.08f, 0.12f}, palette::ink, &root);

  GameObject& nozzle = e.create("Nozzle", &root);
  // From just over the table top (so a coin lying on the bare table is in
  // reach too) up through the chamber (so a coin inside never leaves it).
  nozzle.transform().local_position = {0, 1.82f - y0, 0};
  nozzle.add<engine::BoxCollider>(glm::vec3(2 * inner - 0.14f, 1.6f, 2 * inner - 0.14f)).is_trigger = true;
  auto& manager = nozzle.add<MoneyCollector_GameManager>();

  GameObject& center = e.create("center", &root);
  center.transform().local_position = {0, 2.3f - y0, 0};
  manager.center = center.transform();

  // The chamber: four walls, a lid and the floor, colliders only (the glass
  // shows them), all inside the nozzle's volume.
  const float wall = 0.05f, bottom = 1.42f, top = 2.58f;
  const float mid = (bottom + top) * 0.5f - y0, height = top - bottom;
  for (int side = 0; side < 4; ++side) {
    GameObject& w = e.create("Wall", &root);
    const float offset = inner + wall * 0.5f;
    const bool along_x = side < 2;
    const float sign = side % 2 == 0 ? 1.0f : -1.0f;
    w.transform().local_position = along_x ? glm::vec3(sign * offset, mid, 0) : glm::vec3(0, mid, sign * offset);
    w.add<engine::BoxCollider>(along_x ? glm::vec3(wall, height, 2 * inner + 2 * wall) : glm::vec3(2 * inner, height, wall));
  }
  GameObject& lid = e.create("Lid", &root);
  lid.transform().local_position = {0, top - y0, 0};
  lid.add<engine::BoxCollider>(glm::vec3(2 * inner + 2 * wall, 0.3f, 2 * inner + 2 * wall), glm::vec3(0, 0.13f, 0));
  GameObject& blocker = e.create("blocker", &root);
  blocker.transform().local_position = {0, bottom - y0, 0};
  blocker.add<engine::BoxCollider>(glm::vec3(2 * inner, 0.04f, 2 * inner));
  manager.blocker = blocker;

  // Coins drawn in are spread over the chamber; a poured load fans out.
  center.add<ChamberStir>().half_width = inner - 0.22f;  // a turned coin reaches 0.21 out
  GameObject& spout = e.create("Spout", &root);
  spout.transform().local_position = {0, 1.3f - y0, 0};
  spout.add<engine::BoxCollider>(glm::vec3(2 * inner + 0.06f, 0.2f, 2 * inner + 0.06f)).is_trigger = true;
  spout.add<CoinScatter>();

  manager.VaccumObj = body;
  for (const CoinKind& kind : kKinds) {
    manager.vaccumCoin_ColourOrder.push_back(engine::Material::lit(glm::vec4(glm::vec3(kind.color), 0.55f)));
  }
  manager.hitLayers = engine::LayerMask::of({game_layers::CollectorTable});
  return manager;
}

// A coin button's face, selected or not: a card with the coin drawn on it.
std::string button_sprite(engine::Engine& e, const CoinKind& kind, bool selected) {
  std::string path = std::string("MoneyCollector/Button") + kind.name + (selected ? "On" : "Off");
  engine::Sprites& sprites = engine::Sprites::of(e);
  if (sprites.contains(path)) return path;
  engine::Image8 art(300, 240, glm::vec4(0.0f));
  if (selected) {
    engine::fill_rounded_rect(art, {0, 0}, {300, 240}, 44, kind.emblem);
    engine::fill_rounded_rect(art, {12, 12}, {288, 228}, 34, palette::paper);
  } else {
    engine::fill_rounded_rect(art, {0, 0}, {300, 240}, 44, glm::vec4(0.86f, 0.89f, 0.93f, 0.9f));
  }
  engine::fill_circle(art, {150, 72}, 50, glm::mix(kind.emblem, palette::ink, 0.2f));
  engine::fill_circle(art, {150, 72}, 43, kind.color);
  engine::stroke_circle(art, {150, 72}, 30, 5, kind.emblem);
  sprites.add(path, std::move(art));
  return path;
}

void build(engine::Engine& e, int types) {
  GameObject& view = camera(e, {0, 8.6f, -2.3f}, {70, 0, 0}, 50);
  light(view, looks::cash);
  {
    // Upright, the plates across the width, the coin cards in a row under
    // them, seen from higher up: the narrow screen's taller view would
    // otherwise see the back row so slantwise that the vacuum's head, over a
    // plate in front, stands over its name.
    auto& layout = kit::upright_layout(view);
    auto& pose = view.add<UprightPose>();
    pose.position = view.transform().local_position;
    pose.euler = glm::vec3(82, 0, 0);
    layout.box_min = {-3.5f, kTableTop, kTargetRowZ - kPlateDiameter * 0.5f - kPlateLabelOut - kShareBelow - 0.25f};
    layout.box_max = {3.5f, kTableTop + 0.3f, kStartRowZ + 0.9f};
    layout.margins.w = (kCoinCardSize.y + 60.0f) * kCssPxPerUnit;
  }
  primitive(e, "Floor", Mesh::Plane, {0, 0, 0}, {4, 1, 4}, palette::floor).add<engine::BoxCollider>(glm::vec3(10, 0.2f, 10), glm::vec3(0, -0.1f, 0));
  primitive(e, "Rug", Mesh::Plane, {0, 0.005f, 0.4f}, {1.3f, 1, 0.85f}, hex("#d8e3c9"));

  GameObject& table = e.create("Table");
  GameObject& top = primitive(e, "Top", Mesh::Box, {0, kTableTop - 0.06f, 0.5f}, {8.8f, 0.12f, 5.8f}, palette::wood, &table);
  top.add<engine::BoxCollider>();
  top.layer = game_layers::CollectorTable;
  upright_table_runs(e, table, top, palette::wood, {-1, 1}, {-2, 2});
  for (glm::vec2 leg : {glm::vec2{-4.1f, -2.1f}, glm::vec2{4.1f, -2.1f}, glm::vec2{-4.1f, 3.1f}, glm::vec2{4.1f, 3.1f}}) {
    primitive(e, "Leg", Mesh::Box, {leg.x, (kTableTop - 0.12f) * 0.5f, leg.y}, {0.2f, kTableTop - 0.12f, 0.2f},
              palette::wood_dark, &table);
  }

  const float inner = types == 3 ? 0.42f : 0.58f;
  MoneyCollector_GameManager& manager = vacuum(e, {types == 3 ? 1.3f : 0.0f, 0, 0.65f}, inner);  // between plates
  manager.travel = area_over(top, inner + 0.09f);  // the glass's mouth (its widest ring) inside the top's edges
  manager._2Types = types == 2;
  manager._3Types = types == 3;
  const int per_heap = manager.capacity() + 4;  // a few spare, for coins that slip aside

  GameObject& canvas = screen_canvas(e);

  // One column of coin buttons on the left, over the floor, so pressing one
  // never drags the vacuum across the table.
  std::vector<Coin_UISection*> buttons;
  const float spacing = types == 3 ? 2.6f : 3.0f;
  for (int i = 0; i < types; ++i) {
    const CoinKind& kind = kKinds[i];
    const float x = (static_cast<float>(i) - static_cast<float>(types - 1) * 0.5f) * spacing;
    GameObject& start = plate(e, std::string("StartPlate") + kind.name, kind, {x, 0, kStartRowZ}, false);
    heap(e, kind, {x, 0, kStartRowZ}, per_heap);
    GameObject& target = plate(e, std::string("TargetPlate") + kind.name, kind, {x, 0, kTargetRowZ}, true);

    // A column on the left under the heads-up band; upright a row at the bottom.
    const float step = static_cast<float>(i) - static_cast<float>(types - 1) * 0.5f;
    GameObject& b = ui_image(canvas, std::string("CollectorUI_OnClick:") + kind.name, {0.0f, 0.0f},
                             {24.0f + kCoinCardSize.x * 0.5f, 164.0f + kCoinCardSize.y * 0.5f + static_cast<float>(i) * (kCoinCardSize.y + 16.0f)},
                             kCoinCardSize, palette::paper);
    auto& fit = b.add<NarrowPlacement>();
    fit.narrow_below = kHudOneRowWidth;
    fit.narrow = NarrowPlacement::Place{{0.5f, 1.0f}, {step * (kCoinCardSize.x + 16.0f), -24.0f - kCoinCardSize.y * 0.5f}, kCoinCardSize};
    must_touch(b);
    auto& section = b.add<Coin_UISection>();
    section.UI_enabled = button_sprite(e, kind, true);
    section.UI_disabled = button_sprite(e, kind, false);
    b.get<engine::Image>()->sprite = section.UI_disabled;
    b.add<engine::Button>().bind_click(b, "CollectorUI_OnClick");
    ui_text(b, "Name", kind.label, {0.5f, 1.0f}, {0, -76}, {240, 48}, type::label, palette::ink).bold = true;
    section.textLabel = &ui_text(b, "textLabel", "0%", {0.5f, 1.0f}, {0, -32}, {240, 52}, type::body, palette::ink);
    section.textLabel->bold = true;
    must_read(section.textLabel->game_object());
    section.startPlate = start;
    section.targetPlate = target;
    section.Vaccum = manager;
    buttons.push_back(&section);

    auto* counter = target.transform().child(0)->game_object().get<DivisionCounter>();
    counter->UI_Coin = section;
    counter->gameManager = manager;
  }
  for (Coin_UISection* b : buttons) {
    for (Coin_UISection* other : buttons) {
      if (other != b) b->coinButtons.push_back(other->game_object().get<engine::Image>());
    }
  }

  // In the heads-up row; upright in the second row, left of the mute control.
  GameObject& restart = ui_button(canvas, manager.game_object(), "Restart_Level", "RESTART", {0.5f, 0.0f}, {0, 70},
                                  {340, 96}, hex("#e0633a"));
  auto& restart_fit = restart.add<NarrowPlacement>();
  restart_fit.narrow_below = kHudOneRowWidth + 360.0f;
  restart_fit.narrow = NarrowPlacement::Place{{0.0f, 0.0f}, {194, 178}, {340, 96}};

  // First sight: a ghost finger on the first coin button, then over the
  // table; a glow under each target plate; each plate's share beside its name.
  GameObject& hint = e.create("CollectorHint");
  auto& hint_logic = hint.add<CollectorHint>();
  hint_logic.manager = manager;
  hint_logic.firstButton = buttons.front()->game_object();
  engine::Ref<CollectorHint> asks(&hint_logic);
  // On the first card (its child, so it goes where the card goes), throbbing.
  GameObject& screen_finger = ui_image(buttons.front()->game_object(), "HintFingerUI", {0.5f, 0.5f}, {50, 20}, {110, 110},
                                       glm::vec4(1, 1, 1, 0.85f), 55);
  screen_finger.get<engine::Image>()->raycast_target = false;
  ui_image(screen_finger, "Ring", {0.5f, 0.5f}, {0, 0}, {150, 150}, glm::vec4(1, 1, 1, 0.35f), 75)
      .get<engine::Image>()
      ->raycast_target = false;
  Hint& on_button = kit::hint(e, "ButtonHint", Hint::Motion::Pulse, [asks] { return HintStep{asks ? asks->button_shown() : nullptr}; });
  on_button.marker = screen_finger;
  on_button.follow = false;
  on_button.throb = 0.11f;
  on_button.period = 0.9f;

  // Over the table: from the vacuum to where it should go, at the glass's height.
  engine::Ref<GameObject> vacuum(e.find("Vacuum"));
  Hint& on_table = kit::hint(e, "TableHint", Hint::Motion::Glide, [asks, vacuum] {
    GameObject* goal = asks ? asks->path_goal() : nullptr;
    if (!goal || !vacuum) return HintStep{};
    constexpr float kGlideHeight = 1.45f;
    glm::vec3 from = vacuum->transform().position(), to = goal->transform().position();
    from.y = to.y = kGlideHeight;
    return HintStep{vacuum.get(), to, from};
  });
  on_table.period = 1.8f;
  on_table.finger = ghost_finger(e, "HintFinger", 0.5f, &hint, RingFacing::Up);

  for (int i = 0; i < 12; ++i) {
    GameObject& streak = e.create("Streak", &hint);
    streak.add<engine::MeshRenderer>(Mesh::Cylinder, engine::Material::lit(kKinds[0].color)).cast_shadows = false;
    streak.set_active(false);
    hint_logic.streaks.push_back(streak);
  }
  for (int i = 0; i < types; ++i) {
    GameObject& target = *e.find(std::string("TargetPlate") + kKinds[i].name);
    const glm::vec3 at = target.transform().position();
    GameObject& glow = e.create("Glow", &hint);
    glow.transform().local_position = {at.x, kTableTop + 0.012f, at.z};
    glow.transform().local_scale = {kPlateDiameter + 0.45f, 0.01f, kPlateDiameter + 0.45f};
    glow.add<engine::MeshRenderer>(Mesh::Cylinder, engine::Material::unlit(glm::vec4(1.0f, 0.95f, 0.5f, 0.6f)));
    glow.set_active(false);
    GameObject& share = label3d(e, "Share", "0%", {at.x, kTableTop + 0.01f, at.z - kPlateDiameter * 0.5f - kPlateLabelOut - kShareBelow},
                                {90, 0, 0}, kPlateLabelHeight * 0.8f, palette::go_dark, &hint);
    hint_logic.plates.push_back({target, glow, share.get<engine::TextMesh>(), buttons[static_cast<size_t>(i)]});
  }

  // Over the level's own controls, so the panel covers them at the end.
  wire_end_of_level(manager, canvas, {0, 3.5f, -0.3f});
  start_control(canvas, manager.game_object(), "InitGame", "START",
                "Pick a coin, vacuum up its heap, pour it on its plate");
}

}  // namespace

void build_money_collector_scene(engine::Engine& e) { build(e, 3); }
void build_money_collector_2types_scene(engine::Engine& e) { build(e, 2); }

}  // namespace scenes
