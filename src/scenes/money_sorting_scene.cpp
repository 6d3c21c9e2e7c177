#include "scenes/money_sorting_scene.h"

#include <memory>

#include "components/upright_layout.h"
#include "frame/game_layers.h"
#include "levels/cash/money_sorting.h"
#include "levels/cash/sorting_hint.h"
#include "platform/anim/animator.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/render/particles.h"
#include "platform/render/sprite.h"
#include "scenes/feedback.h"
#include "scenes/hint.h"
#include "scenes/kit.h"

namespace scenes {

using namespace kit;
using engine::GameObject;
using engine::Mesh;
using MoneyType = SortItem::MoneyType;

namespace {

constexpr float kTableTop = 1.0f;
const glm::vec3 kNoteSize{1.35f, 0.03f, 0.675f};

struct NoteColour {
  MoneyType type;
  const char* name;
  glm::vec4 color;
  const char* value;
};

const NoteColour kColours[] = {
    {MoneyType::Yellow, "Yellow", palette::note_yellow, "10"},
    {MoneyType::Blue, "Blue", palette::note_blue, "20"},
    {MoneyType::Green, "Green", palette::note_green, "50"},
};

// Where a note's value is printed: large, in the middle, where it reads on
// an upright phone too. Centres in the note's own units (it spans -0.5..0.5).
constexpr glm::vec2 kValueCorners[] = {{0.0f, 0.0f}};
constexpr float kValueHeight = 0.54f;  // line height in world units
// A note's touch box runs past its paper front and back, so that an upright
// phone's finger finds it; the rows of the grid and the trays leave room.
constexpr float kTouchDepth = 1.85f;  // in note depths
constexpr float kRowStep = 1.3f;

// The face of a banknote: a border, a portrait and a medallion at the two
// ends, and a light pad between them for the value.
std::string banknote_sprite(engine::Engine& e, const NoteColour& c) {
  std::string path = std::string("MoneySorting/Note") + c.name;
  engine::Sprites& sprites = engine::Sprites::of(e);
  if (sprites.contains(path)) return path;
  engine::Image8 art(256, 128, c.color);
  const glm::vec4 ink = glm::mix(c.color, palette::ink, 0.55f);
  const glm::vec4 light = glm::mix(c.color, palette::paper, 0.55f);
  engine::fill_rounded_rect(art, {4, 4}, {252, 124}, 10, ink);
  engine::fill_rounded_rect(art, {9, 9}, {247, 119}, 7, c.color);
  // The portrait, top left, and a medallion, bottom right.
  engine::fill_circle(art, {38, 42}, 22, light);
  engine::stroke_circle(art, {38, 42}, 22, 3, ink);
  engine::fill_circle(art, {38, 37}, 8, ink);
  engine::fill_rounded_rect(art, {26, 46}, {50, 59}, 6, ink);
  engine::fill_circle(art, {220, 88}, 18, light);
  engine::stroke_circle(art, {220, 88}, 18, 3, ink);
  engine::stroke_circle(art, {220, 88}, 9, 3, ink);
  // The value's pads, in sprite pixels: the sprite's top row is the note's far edge.
  for (glm::vec2 at : kValueCorners) {
    const glm::vec2 centre{(at.x + 0.5f) * 256.0f, (0.5f - at.y) * 128.0f};
    engine::fill_rounded_rect(art, centre - glm::vec2(70, 42), centre + glm::vec2(70, 42), 9, glm::mix(c.color, palette::paper, 0.72f));
  }
  sprites.add(path, std::move(art));
  return path;
}

engine::Prefab note_template(engine::Engine& game, const NoteColour& c) {
  const std::string sprite = banknote_sprite(game, c);
  return {std::string("Note") + c.name, [c, sprite](GameObject& note) {
            engine::Engine& e = note.engine();
            note.layer = game_layers::Banknote;
            note.transform().local_scale = kNoteSize;
            note.add<engine::MeshRenderer>(Mesh::Box, engine::Material::lit(glm::mix(c.color, palette::paper, 0.15f)));
            note.add<engine::BoxCollider>(glm::vec3(1.0f, 1.0f, kTouchDepth));
            must_touch(note);
            note.add<engine::Rigidbody>().is_kinematic = true;
            auto& item = note.add<SortItem>();
            item.moneyType = c.type;
            item.valueLabel = std::string("$") + c.value;

            // The printed face on top, facing up, its top edge away from the player.
            GameObject& face = e.create("Face", &note);
            face.transform().local_position = {0, 0.55f, 0};
            face.transform().set_local_euler({90, 0, 0});
            auto material = engine::Material::unlit(glm::vec4(1.0f));
            material->set_texture("_MainTex", sprite);
            face.add<engine::MeshRenderer>(Mesh::Quad, material);
            for (glm::vec2 at : kValueCorners) {
              GameObject& value = label3d(e, "Value", c.value, {at.x, 0.6f, at.y}, {90, 0, 0}, kValueHeight, palette::ink, &note);
              // Undoes the note's scale in the label's own axes (its y runs along the note's z).
              value.transform().local_scale = {1.0f / kNoteSize.x, 1.0f / kNoteSize.z, 1.0f / kNoteSize.y};
              must_read(value);
            }
          }};
}

// A box's static collider sized by its own transform.
GameObject& solid(engine::Engine& e, std::string name, glm::vec3 position, glm::vec3 size, glm::vec4 color,
                  GameObject* parent = nullptr) {
  GameObject& o = primitive(e, std::move(name), Mesh::Box, position, size, color, parent);
  o.add<engine::BoxCollider>();
  return o;
}

// A shallow tray of one colour with a trigger volume that takes the notes.
void tray(engine::Engine& e, const NoteColour& c, float x, MoveFeedback& feedback, MoneySorting_GameManager& level) {
  const glm::vec3 center{x, kTableTop, -0.75f};
  const glm::vec3 inner{1.9f, 0.0f, kNoteSize.z * kTouchDepth + 0.3f};
  GameObject& tray = e.create(std::string("Tray") + c.name);
  tray.transform().local_position = center;
  const glm::vec4 rim = glm::mix(c.color, palette::ink, 0.25f);
  solid(e, "Base", {0, 0.02f, 0}, {inner.x + 0.2f, 0.04f, inner.z + 0.2f}, glm::mix(c.color, palette::paper, 0.35f), &tray);
  solid(e, "RimFront", {0, 0.12f, -inner.z * 0.5f - 0.05f}, {inner.x + 0.2f, 0.24f, 0.1f}, rim, &tray);
  solid(e, "RimBack", {0, 0.12f, inner.z * 0.5f + 0.05f}, {inner.x + 0.2f, 0.24f, 0.1f}, rim, &tray);
  solid(e, "RimLeft", {-inner.x * 0.5f - 0.05f, 0.12f, 0}, {0.1f, 0.24f, inner.z}, rim, &tray);
  solid(e, "RimRight", {inner.x * 0.5f + 0.05f, 0.12f, 0}, {0.1f, 0.24f, inner.z}, rim, &tray);

  // The drop zone: its trigger stays below the height held notes travel at.
  GameObject& zone = e.create(std::string("Zone") + c.name, &tray);
  zone.transform().local_position = {0, 0.17f, 0};
  auto& trigger = zone.add<engine::BoxCollider>(glm::vec3(inner.x, 0.26f, inner.z));
  trigger.is_trigger = true;
  zone.add<SortItem>().moneyType = c.type;
  auto& spot = zone.add<SortingSpot>();
  GameObject& fx = e.create("collecingVFX", &zone);
  fx.transform().local_position = {0, 0.2f, 0};
  engine::particles::sparkle(fx.add<engine::ParticleSystem>());
  spot.collecingVFX = fx;
  spot.feedback = feedback;
  spot.level = &level;

  // The colour's name and the value the tray takes printed on its floor,
  // where they stay readable: the value matches a note without telling
  // colours apart.
  must_read(label3d(e, "Label", std::string(c.name) + "\n$" + c.value, {0, 0.045f, 0}, {90, 0, 0}, 0.34f, label_shade(c.color), &tray));
}

// A briefcase whose lid swings open when play begins.
GameObject& briefcase(engine::Engine& e) {
  GameObject& root = e.create("BreifCase");
  root.transform().local_position = {-3.0f, kTableTop, 1.8f};
  root.transform().set_local_euler({0, 15, 0});
  primitive(e, "Body", Mesh::Box, {0, 0.18f, 0}, {1.3f, 0.36f, 0.9f}, palette::leather, &root);
  primitive(e, "Cash", Mesh::Box, {0, 0.34f, 0}, {1.1f, 0.06f, 0.7f}, palette::note_green, &root);
  primitive(e, "Handle", Mesh::Box, {0, 0.2f, -0.5f}, {0.4f, 0.08f, 0.1f}, palette::ink, &root);
  for (float x : {-0.42f, 0.42f}) {
    primitive(e, "Clasp", Mesh::Box, {x, 0.34f, -0.47f}, {0.12f, 0.1f, 0.04f}, palette::gold, &root);
  }
  GameObject& hinge = e.create("Hinge", &root);
  hinge.transform().local_position = {0, 0.36f, 0.45f};
  primitive(e, "Lid", Mesh::Box, {0, 0.04f, -0.45f}, {1.32f, 0.08f, 0.92f}, glm::mix(palette::leather, palette::ink, 0.2f),
            &hinge);
  auto open = std::make_shared<engine::AnimationClip>("Open", 0.8f);
  open->euler("Hinge", {{0.0f, {0, 0, 0}}, {0.8f, {-105, 0, 0}}});
  auto& animator = root.add<engine::Animator>();
  animator.add_state("Open", open);
  return root;
}

// A wicker basket whose lid pops up and tips back when play begins.
GameObject& basket(engine::Engine& e) {
  GameObject& root = e.create("Basket");
  root.transform().local_position = {3.0f, kTableTop, 1.8f};
  root.transform().set_local_euler({0, -15, 0});
  primitive(e, "Body", Mesh::Cylinder, {0, 0.3f, 0}, {1.1f, 0.3f, 1.1f}, palette::wicker, &root);
  // Woven bands and a rim, so it reads as wicker from above.
  for (float y : {0.12f, 0.3f, 0.48f}) {
    primitive(e, "Band", Mesh::Cylinder, {0, y, 0}, {1.13f, 0.025f, 1.13f}, palette::wood_dark, &root);
  }
  primitive(e, "Rim", Mesh::Cylinder, {0, 0.6f, 0}, {1.2f, 0.04f, 1.2f}, palette::wood_dark, &root);
  primitive(e, "Coins", Mesh::Cylinder, {0, 0.65f, 0}, {0.95f, 0.03f, 0.95f}, palette::gold, &root);
  GameObject& lid = primitive(e, "Lid", Mesh::Cylinder, {0, 0.7f, 0}, {1.18f, 0.03f, 1.18f}, hex("#d9534f"), &root);
  primitive(e, "Knob", Mesh::Sphere, {0, 2.2f, 0}, {0.16f, 3.0f, 0.16f}, palette::wood_dark, &lid);
  auto open = std::make_shared<engine::AnimationClip>("Open", 0.9f);
  open->position("Lid", {{0.0f, {0, 0.7f, 0}}, {0.4f, {0, 1.0f, 0.1f}}, {0.9f, {0, 0.75f, 0.75f}}})
      .euler("Lid", {{0.0f, {0, 0, 0}}, {0.4f, {-20, 0, 0}}, {0.9f, {-75, 0, 0}}});
  auto& animator = root.add<engine::Animator>();
  animator.add_state("Open", open);
  return root;
}

}  // namespace

void build_money_sorting_scene(engine::Engine& e) {
  // Steep enough that a picked note, lifted to hand height, stays under the finger.
  GameObject& view = camera(e, {0, 8.6f, -0.6f}, {78, 0, 0}, 50);
  light(view, looks::cash);
  // The trays and the notes' grid, up to hand height (the props at the sides may show in part).
  frame_play_area(view, {-3.45f, kTableTop, -1.7f}, {3.45f, MoneySorting_GameManager::kHeldHeight, 3.95f});

  {
    // Upright, the trays and the notes' grid across the width.
    auto& layout = kit::upright_layout(view);
    layout.box_min = {-3.35f, kTableTop, -1.6f};
    layout.box_max = {3.35f, kTableTop + 0.05f, 3.95f};
  }

  // The floor and what lies beyond its edge are one colour: a rug's far edge
  // would fall near the top of a sideways screen and show there as a thin
  // strip (and upright as bands above the table). The rug stays in the scene,
  // undrawn, so that recordings keep their scene hashes.
  const glm::vec4 floor = hex("#c9d6e3");
  view.get<engine::Camera>()->clear_color = hex("#dcecfe");  // the floor as the cash room's light shows it
  primitive(e, "Floor", Mesh::Plane, {0, 0, 0}, {4, 1, 4}, floor).add<engine::BoxCollider>(glm::vec3(10, 0.2f, 10), glm::vec3(0, -0.1f, 0));
  primitive(e, "Rug", Mesh::Plane, {0, 0.005f, 0.4f}, {1.3f, 1, 0.85f}, floor).get<engine::MeshRenderer>()->set_enabled(false);

  // The table: its top is the surface notes rest on.
  GameObject& table = e.create("Table");
  GameObject& top = solid(e, "Top", {0, kTableTop - 0.06f, 1.2f}, {8.6f, 0.12f, 6.2f}, palette::wood, &table);
  upright_table_runs(e, table, top, palette::wood, {-1, 1}, {-2, 2});
  for (glm::vec2 leg : {glm::vec2{-4.0f, -1.6f}, glm::vec2{4.0f, -1.6f}, glm::vec2{-4.0f, 4.0f}, glm::vec2{4.0f, 4.0f}}) {
    primitive(e, "Leg", Mesh::Box, {leg.x, (kTableTop - 0.12f) * 0.5f, leg.y}, {0.2f, kTableTop - 0.12f, 0.2f},
              palette::wood_dark, &table);
  }

  GameObject& manager_object = e.create("MoneySorting_GameManager");
  auto& manager = manager_object.add<MoneySorting_GameManager>();
  manager.BreifCase = briefcase(e).get<engine::Animator>();
  manager.Basket = basket(e).get<engine::Animator>();
  for (const NoteColour& c : kColours) manager.Papers.push_back(note_template(e, c));
  manager.hitLayers = engine::LayerMask::of({game_layers::Banknote});
  // A held note stays over the table, so let go anywhere it lands there, in
  // reach and in sight on every screen (upright, where the top runs on drawn
  // only, a note on the floor would lie hidden under it); carried towards an
  // edge or the horizon it waits at the edge.
  const float note_reach = glm::length(glm::vec2(kNoteSize.x, kNoteSize.z)) * 0.5f;  // turned a little, its corner reaches this far
  manager.carryArea = area_over(top, note_reach);

  // Nine places for notes, three rows of three behind the trays.
  GameObject& grid = e.create("Grid");
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      const int i = row * 3 + col;
      GameObject& at = e.create("gridPositions[" + std::to_string(i) + "]", &grid);
      at.transform().local_position = {-1.55f + 1.55f * static_cast<float>(col), kTableTop + kNoteSize.y * 0.5f + 0.005f,
                                       1.0f + kRowStep * static_cast<float>(row)};
      at.transform().set_local_euler({0, static_cast<float>((i * 37) % 11) - 5.0f, 0});
      manager.gridPositions.push_back(&at.transform());
    }
  }

  MoveFeedback& feedback = move_feedback(e);
  manager.feedback = feedback;
  tray(e, kColours[0], -2.25f, feedback, manager);
  tray(e, kColours[1], 0.0f, feedback, manager);
  tray(e, kColours[2], 2.25f, feedback, manager);

  // A ghost finger that shows the first drag, until the player makes one.
  GameObject& hint = e.create("SortingHint");
  auto& hint_logic = hint.add<SortingHint>();
  hint_logic.manager = manager;
  engine::Ref<SortingHint> asks(&hint_logic);
  Hint& drag = kit::hint(e, "DragHint", Hint::Motion::Glide, [asks] {
    GameObject* note = nullptr;
    GameObject* zone = nullptr;
    if (!asks || !asks->demo(note, zone)) return HintStep{};
    const glm::vec3 from = note->transform().position() + glm::vec3(0, 0.3f, 0);
    glm::vec3 to = zone->transform().position();
    to.y = from.y + 0.1f;
    return HintStep{note, to, from};
  });
  drag.finger = ghost_finger(e, "HintFinger", 0.5f, &hint, RingFacing::Up);
  drag.period = 1.8f;

  GameObject& canvas = screen_canvas(e);
  wire_end_of_level(manager, canvas, {0, 3.5f, -0.5f});
  // How many drops remain, so the end never surprises.
  engine::Ref<MoneySorting_GameManager> level = &manager;
  counter_pill(canvas, "DropsLeft", [level] {
    return level ? "DROPS LEFT: " + std::to_string(level->drops_left()) : std::string();
  });
  start_control(canvas, manager_object, "InitGame", "START", "Drag each banknote into the tray of its colour");
}

}  // namespace scenes
