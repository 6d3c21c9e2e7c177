/*
 * Draws random looks from a palette, puts them on a character's parts, and builds such a character
 * from simple meshes. make_character() creates a tree of named parts and then adds a
 * CharacterLook, whose apply() walks the descendants and finds what to scale, hide or colour by
 * name alone. The names given there and those tested in part_color() and apply() must therefore
 * agree. base_scale_ and materials_ last between calls, so one look can replace another.
 */
#include "platform/look/character_look.h"

#include <algorithm>
#include <cmath>

#include "platform/base/callback.h"
#include "platform/core/engine.h"
#include "platform/render/contact_shadow.h"
#include "platform/render/idle_motion.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/sprite.h"

namespace engine {
namespace {

glm::vec4 pick(Random& random, const std::vector<glm::vec4>& colors, glm::vec4 fallback) {
  // An empty list takes nothing from the random source, so emptying or filling one shifts the
  // draws after it.
  if (colors.empty()) return fallback;
  return colors[static_cast<size_t>(random.range(0, static_cast<int>(colors.size())))];
}

float draw_factor(Random& random, glm::vec2 range) { return random.range(range.x, range.y); }

// Which colour of a look each named part wears.
const glm::vec4* part_color(const Look& look, const std::string& part) {
  if (part == "Head" || part == "HandL" || part == "HandR") return &look.skin;
  if (part == "Hair") return &look.hair;
  if (part == "Body" || part == "ArmL" || part == "ArmR") return &look.top;
  if (part == "Hips" || part == "LegL" || part == "LegR") return &look.bottom;
  if (part == "ShoeL" || part == "ShoeR") return &look.shoes;
  // Eyes, pivots and the model node end here, and apply() then leaves their material alone.
  return nullptr;
}

// Visits a parent before its children; the object passed in is not visited itself.
void each_descendant(GameObject& object, const Callback<void(GameObject&)>& visit) {
  for (Transform* child : object.transform().children()) {
    visit(child->game_object());
    each_descendant(child->game_object(), visit);
  }
}

}  // namespace

LookPalette LookPalette::standard() {
  // Sets the colour lists only; the bald chance and the size ranges keep their member defaults.
  LookPalette p;
  p.skin = {rgba255(255, 224, 196), rgba255(241, 194, 160), rgba255(224, 172, 130),
            rgba255(198, 134, 94),  rgba255(141, 85, 54),   rgba255(94, 58, 38)};
  p.hair = {rgba255(30, 24, 20),   rgba255(70, 45, 30),  rgba255(120, 80, 45),
            rgba255(214, 180, 100), rgba255(150, 60, 35), rgba255(170, 170, 170)};
  p.top = {rgba255(40, 90, 170),  rgba255(200, 50, 50),  rgba255(60, 150, 80),  rgba255(240, 200, 60),
           rgba255(120, 70, 160), rgba255(240, 240, 240), rgba255(50, 50, 60),  rgba255(230, 120, 40)};
  p.bottom = {rgba255(35, 45, 80), rgba255(60, 60, 65), rgba255(110, 85, 60), rgba255(20, 20, 25),
              rgba255(150, 140, 120)};
  p.shoes = {rgba255(20, 20, 20), rgba255(90, 55, 30), rgba255(230, 230, 230), rgba255(60, 40, 30)};
  return p;
}

void CharacterLook::awake() {
  if (randomize_on_awake) randomize();
}

void CharacterLook::randomize() { randomize(engine().random()); }

void CharacterLook::randomize(Random& random) { apply(draw(random)); }

// The order of the draws is part of the result: moving a line gives other looks from the same
// random state. Hair colour is drawn even for a look that turns out bald.
Look CharacterLook::draw(Random& random) const {
  const Look fallback;
  Look look;
  look.skin = pick(random, palette.skin, fallback.skin);
  look.hair = pick(random, palette.hair, fallback.hair);
  look.top = pick(random, palette.top, fallback.top);
  look.bottom = pick(random, palette.bottom, fallback.bottom);
  look.shoes = pick(random, palette.shoes, fallback.shoes);
  look.bald = random.value() < palette.bald_chance;
  look.height = draw_factor(random, palette.height);
  look.width = draw_factor(random, palette.width);
  look.head = draw_factor(random, palette.head);
  return look;
}

void CharacterLook::apply(const Look& look) {
  look_ = look;
  each_descendant(game_object(), [&](GameObject& part) {
    // Proportions scale the parts' own sizes, never compound with earlier looks.
    if (part.name == "Model" || part.name == "Head") {
      // try_emplace stores the scale found the first time and returns that one ever after. A width
      // of 1.1 applied twice thus gives base * 1.1 both times, not base * 1.21.
      const glm::vec3 base = base_scale_.try_emplace(part.name, part.transform().local_scale).first->second;
      part.transform().local_scale =
          part.name == "Model" ? base * glm::vec3(look.width, look.height, look.width) : base * look.head;
    }
    if (part.name == "Hair") part.set_active(!look.bald);
    const glm::vec4* color = part_color(look, part.name);
    auto* renderer = part.get<MeshRenderer>();
    if (!color || !renderer) return;
    // A material of its own, so characters sharing scene materials differ.
    const bool own = std::find(materials_.begin(), materials_.end(), renderer->material) != materials_.end();
    // The first look swaps in a new material that keeps only the shader of the old one; later
    // looks find it in materials_ and just recolour it. Parts made without a material get the
    // standard shader.
    if (!own) {
      renderer->material = Material::make(renderer->material ? renderer->material->shader() : Shader::standard());
      materials_.push_back(renderer->material);
    }
    renderer->material->set_color(*color);
  });
}

GameObject& make_character(Engine& engine, GameObject* parent, const CharacterOptions& options) {
  engine.begin_batch();
  GameObject& root = engine.create(options.name, parent);
  root.transform().local_position = options.position;
  root.transform().local_rotation = euler_degrees({0.0f, options.yaw, 0.0f});
  // A node between the root and the parts, so that a look's height and width scale the body and
  // leave the root's own transform as it was placed.
  GameObject& model = engine.create("Model", &root);

  // The renderer starts without a material: apply() supplies one for each part that has a colour
  // in the look, and the eyes are given theirs below.
  auto part = [&](const char* name, GameObject& under, Mesh mesh, glm::vec3 position, glm::vec3 scale) -> GameObject& {
    GameObject& o = engine.create(name, &under);
    o.transform().local_position = position;
    o.transform().local_scale = scale;
    o.add<MeshRenderer>(mesh, nullptr);
    return o;
  };
  // An empty joint without a mesh. The limb parts hang below it, so turning the joint swings them
  // about the hip or shoulder.
  auto pivot = [&](const char* name, glm::vec3 position) -> GameObject& {
    GameObject& o = engine.create(name, &model);
    o.transform().local_position = position;
    return o;
  };

  // The left side is at negative x. Heights add up from the joint: a shoe's centre is at 0.9 -
  // 0.85 = 0.05, half of its 0.1 height scale.
  for (float side : {-1.0f, 1.0f}) {
    const bool left = side < 0.0f;
    GameObject& hip = pivot(left ? "HipL" : "HipR", {0.12f * side, 0.9f, 0.0f});
    part(left ? "LegL" : "LegR", hip, Mesh::Capsule, {0.0f, -0.4f, 0.0f}, {0.17f, 0.4f, 0.17f});
    part(left ? "ShoeL" : "ShoeR", hip, Mesh::Box, {0.0f, -0.85f, 0.05f}, {0.18f, 0.1f, 0.3f});
    GameObject& shoulder = pivot(left ? "ShoulderL" : "ShoulderR", {0.3f * side, 1.45f, 0.0f});
    part(left ? "ArmL" : "ArmR", shoulder, Mesh::Capsule, {0.0f, -0.28f, 0.0f}, {0.12f, 0.28f, 0.12f});
    part(left ? "HandL" : "HandR", shoulder, Mesh::Sphere, {0.0f, -0.6f, 0.0f}, glm::vec3(0.12f));
  }
  part("Hips", model, Mesh::Box, {0.0f, 0.95f, 0.0f}, {0.42f, 0.2f, 0.25f});
  GameObject& body = part("Body", model, Mesh::Capsule, {0.0f, 1.22f, 0.0f}, {0.48f, 0.32f, 0.3f});
  GameObject& head = part("Head", model, Mesh::Sphere, {0.0f, 1.69f, 0.0f}, glm::vec3(0.3f));
  // Placed in the head's space, which is scaled by 0.3: the offset 0.2 raises the hair by 0.06,
  // and the width 1.06 becomes 0.318, just wider than the head. As children of the head, hair and
  // eyes follow its size factor.
  part("Hair", head, Mesh::Sphere, {0.0f, 0.2f, -0.05f}, {1.06f, 0.72f, 1.06f});
  const auto eye_material = Material::unlit(glm::vec4(0.05f, 0.05f, 0.05f, 1.0f));
  for (float side : {-1.0f, 1.0f}) {
    part(side < 0.0f ? "EyeL" : "EyeR", head, Mesh::Sphere, {0.16f * side, 0.08f, 0.43f}, glm::vec3(0.12f))
        .get<MeshRenderer>()
        ->material = eye_material;
  }

  // Alive at rest, drawn only: breathing, a glance now and then, one shadow at
  // the feet. The phase comes from where the character stands, not from the
  // game's random source, so no draw of the game changes.
  const float phase = std::fmod(std::abs(options.position.x * 1.7f + options.position.z * 2.3f), 1.0f) * 9.0f;
  // The phase lies from 0 up to 9: x = 2, z = 1 gives 3.4 + 2.3 = 5.7, whose fraction 0.7 becomes
  // 6.3. Characters made at the same x and z share it.
  auto& breath = body.add<IdleMotion>();
  breath.kind = IdleMotion::Kind::Breathe;
  breath.phase = phase;
  auto& glance = head.add<IdleMotion>();
  glance.kind = IdleMotion::Kind::Glance;
  glance.phase = phase;
  root.add<ContactShadow>();

  // Added after all parts exist, because apply() reaches only the descendants present when it
  // runs.
  auto& look = root.add<CharacterLook>();
  if (options.random_look) {
    look.randomize();
  } else {
    look.apply(Look{});
  }
  engine.end_batch();
  return root;
}

}  // namespace engine
