/*
 * Checks that a built character has its named parts, and that its look is drawn from the engine's
 * random source, picked from a palette and worn by those parts. Each test sets up its own engine,
 * gets a character from make_character or assembles one by hand, then compares the Look held by
 * CharacterLook with what reached the object tree. find_under and color_of read that tree, so the
 * part names tie the tests to the builder.
 */
#include "platform/look/character_look.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/core/engine.h"
#include "platform/render/mesh_renderer.h"

using namespace engine;

namespace {

Engine seeded(uint64_t seed) {
  EngineConfig config;
  config.seed = seed;
  return Engine(std::move(config));
}

// Depth-first search by name that returns the first match. The root itself is not compared, and a
// child's whole subtree is searched before its next sibling.
GameObject* find_under(GameObject& root, const std::string& name) {
  for (Transform* child : root.transform().children()) {
    if (child->game_object().name == name) return &child->game_object();
    if (GameObject* found = find_under(child->game_object(), name)) return found;
  }
  return nullptr;
}

// Dereferences without checks, so the part must exist below root and have a renderer with a
// material.
glm::vec4 color_of(GameObject& root, const std::string& part) {
  return find_under(root, part)->get<MeshRenderer>()->material->color();
}

TEST(CharacterLook, TheBuilderMakesTheNamedParts) {
  Engine e;
  GameObject& npc = make_character(e, nullptr, {.name = "Npc", .position = {1, 0, 2}, .yaw = 180.0f});
  EXPECT_EQ(npc.name, "Npc");
  EXPECT_EQ(npc.transform().position(), glm::vec3(1, 0, 2));
  ASSERT_NE(npc.get<CharacterLook>(), nullptr);
  for (const char* part : {"Model", "Head", "Hair", "Body", "Hips", "ArmL", "ArmR", "HandL", "HandR", "LegL", "LegR",
                           "ShoeL", "ShoeR", "ShoulderL", "ShoulderR", "HipL", "HipR", "EyeL", "EyeR"}) {
    EXPECT_NE(find_under(npc, part), nullptr) << part;
  }
  // Stands on its origin, about a person tall.
  const GameObject& head = *find_under(npc, "Head");
  EXPECT_GT(head.transform().position().y, 1.4f);
  EXPECT_LT(head.transform().position().y, 2.0f);
}

TEST(CharacterLook, SameSeedSameLookOtherSeedsOtherLooks) {
  auto look_for = [](uint64_t seed) {
    Engine e = seeded(seed);
    // The lambda's deduced return type is a plain Look, so the value is copied out before the
    // engine that owns the character goes away.
    return make_character(e).get<CharacterLook>()->look();
  };
  const Look first = look_for(3);
  EXPECT_EQ(first, look_for(3));
  std::set<std::tuple<float, float, float>> distinct;
  for (uint64_t seed = 1; seed <= 6; ++seed) {
    const Look l = look_for(seed);
    // Six entries in the set mean that no two seeds agree on height, width and the colour sum all
    // at once.
    distinct.insert({l.height, l.width, l.top.r + l.skin.g});
  }
  EXPECT_EQ(distinct.size(), 6u);
}

TEST(CharacterLook, TheLookIsWornByThePartsAndComesFromThePalette) {
  Engine e = seeded(5);
  GameObject& npc = make_character(e, nullptr, {.random_look = false});
  auto& looks = *npc.get<CharacterLook>();
  const LookPalette palette = looks.palette;

  for (int round = 0; round < 20; ++round) {
    looks.randomize();
    const Look& l = looks.look();
    auto in = [](const std::vector<glm::vec4>& list, glm::vec4 c) {
      // Exact float comparison works only because a colour is taken whole from the list; a blend
      // of two entries would fail here.
      return std::find(list.begin(), list.end(), c) != list.end();
    };
    EXPECT_TRUE(in(palette.skin, l.skin));
    EXPECT_TRUE(in(palette.hair, l.hair));
    EXPECT_TRUE(in(palette.top, l.top));
    EXPECT_TRUE(in(palette.bottom, l.bottom));
    EXPECT_TRUE(in(palette.shoes, l.shoes));
    EXPECT_GE(l.height, palette.height.x);
    EXPECT_LE(l.height, palette.height.y);

    EXPECT_EQ(color_of(npc, "Head"), l.skin);
    EXPECT_EQ(color_of(npc, "HandR"), l.skin);
    EXPECT_EQ(color_of(npc, "Body"), l.top);
    EXPECT_EQ(color_of(npc, "ArmL"), l.top);
    EXPECT_EQ(color_of(npc, "LegL"), l.bottom);
    EXPECT_EQ(color_of(npc, "ShoeR"), l.shoes);
    EXPECT_EQ(color_of(npc, "Hair"), l.hair);
    // Baldness switches the Hair object off instead of removing it, so its colour can still be
    // read above.
    EXPECT_EQ(find_under(npc, "Hair")->active_self(), !l.bald);
  }
}

TEST(CharacterLook, ProportionsScaleFromTheBuiltSizeWithoutPilingUp) {
  Engine e;
  GameObject& npc = make_character(e, nullptr, {.random_look = false});
  auto& looks = *npc.get<CharacterLook>();
  GameObject& model = *find_under(npc, "Model");
  GameObject& head = *find_under(npc, "Head");
  // Taken before the first apply, because every later head scale is measured against this built
  // size.
  const glm::vec3 head_base = head.transform().local_scale;
  // Returning to 1.1 exposes scaling on top of the previous result: the third round would then
  // give 1.1 * 0.9 * 1.1 = 1.089.
  for (float f : {1.1f, 0.9f, 1.1f}) {
    Look l;
    l.height = f;
    // Width runs opposite to height, 0.9 against 1.1, so mixed-up axes would show.
    l.width = 2.0f - f;
    l.head = f;
    looks.apply(l);
    EXPECT_EQ(model.transform().local_scale, glm::vec3(2.0f - f, f, 2.0f - f));
    EXPECT_EQ(head.transform().local_scale, head_base * f);
  }
}

TEST(CharacterLook, CharactersSharingAMaterialStillLookTheirOwn) {
  Engine e;
  const auto shared = Material::lit(glm::vec4(1.0f));
  GameObject& a = e.create("A");
  GameObject& b = e.create("B");
  for (GameObject* root : {&a, &b}) {
    e.create("Body", root).add<MeshRenderer>(Mesh::Capsule, shared);
    auto& look = root->add<CharacterLook>();
    // A palette with one entry makes the random pick certain: red for A, blue for B.
    look.palette.top = {root == &a ? glm::vec4(1, 0, 0, 1) : glm::vec4(0, 0, 1, 1)};
    look.randomize();
  }
  EXPECT_EQ(color_of(a, "Body"), glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(color_of(b, "Body"), glm::vec4(0, 0, 1, 1));
  EXPECT_EQ(shared->color(), glm::vec4(1.0f));
  EXPECT_EQ(find_under(a, "Body")->get<MeshRenderer>()->material->shader_name(), "Standard");

  // A second look reuses the material it made.
  const Material* made = find_under(a, "Body")->get<MeshRenderer>()->material.get();
  a.get<CharacterLook>()->randomize();
  EXPECT_EQ(find_under(a, "Body")->get<MeshRenderer>()->material.get(), made);
}

TEST(CharacterLook, RandomizeOnAwakeWaitsForTheObject) {
  Engine e = seeded(9);
  e.begin_batch();
  GameObject& root = e.create("Npc");
  e.create("Head", &root).add<MeshRenderer>(Mesh::Sphere, nullptr);
  auto& look = root.add<CharacterLook>();
  look.randomize_on_awake = true;
  look.palette.skin = {glm::vec4(0.5f, 0.4f, 0.3f, 1.0f)};
  // Must come before end_batch, so that the object is already inactive when the batch closes and
  // its awake has not run yet.
  root.set_active(false);
  e.end_batch();
  EXPECT_EQ(find_under(root, "Head")->get<MeshRenderer>()->material, nullptr);
  root.set_active(true);
  // Activation triggers the delayed randomize, which also has to give the renderer a material,
  // since it started with none.
  EXPECT_EQ(color_of(root, "Head"), glm::vec4(0.5f, 0.4f, 0.3f, 1.0f));
}

}  // namespace
