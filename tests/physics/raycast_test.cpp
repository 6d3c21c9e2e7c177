// Ray queries: nearest and all hits, layers, length limits, triggers, rays
// from inside, colliders that are off, and shapes placed by their transforms.
#include <glm/gtc/constants.hpp>

#include "physics_fixture.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"

namespace physics_test {
namespace {

using engine::LayerMask;
using engine::Layers;
using engine::Physics;
using engine::Ray;

const Ray kAlongZ{glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, 1.0f)};

class RaycastTest : public PhysicsTest {};

TEST_F(RaycastTest, NearestHitReportsPointNormalDistanceAndObject) {
  box("far", {0, 0, 15}, glm::vec3(1.0f));
  GameObject& near = box("near", {0, 0, 5}, glm::vec3(1.0f));
  box("middle", {0, 0, 10}, glm::vec3(1.0f));

  auto hit = Physics::raycast(engine, kAlongZ);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->game_object, &near);
  EXPECT_EQ(hit->collider, near.get<BoxCollider>());
  EXPECT_EQ(hit->transform, &near.transform());
  EXPECT_FLOAT_EQ(hit->distance, 4.5f);
  EXPECT_NEAR(glm::distance(hit->point, glm::vec3(0, 0, 4.5f)), 0.0f, 1e-5f);
  EXPECT_NEAR(glm::distance(hit->normal, glm::vec3(0, 0, -1)), 0.0f, 1e-5f);

  // Registered out of order, reported by distance.
  auto all = Physics::raycast_all(engine, kAlongZ);
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].game_object->name, "near");
  EXPECT_EQ(all[1].game_object->name, "middle");
  EXPECT_EQ(all[2].game_object->name, "far");
  EXPECT_FLOAT_EQ(all[2].distance, 14.5f);
}

TEST_F(RaycastTest, LayerMasks) {
  EXPECT_TRUE(LayerMask::default_layers().contains(Layers::Default));
  EXPECT_TRUE(LayerMask::default_layers().contains(Layers::UI));
  EXPECT_FALSE(LayerMask::default_layers().contains(Layers::IgnoreRaycast));
  EXPECT_FALSE(LayerMask{}.contains(Layers::Default));
  const LayerMask keys = LayerMask::of({Layers::User1, Layers::User3});
  EXPECT_TRUE(keys.contains(Layers::User1));
  EXPECT_FALSE(keys.contains(Layers::User2));
  EXPECT_FALSE(keys.contains(40));  // out of range is in no mask

  box("ignored", {0, 0, 2}, glm::vec3(1.0f)).layer = Layers::IgnoreRaycast;
  box("key", {0, 0, 4}, glm::vec3(1.0f)).layer = Layers::User1;
  box("table", {0, 0, 6}, glm::vec3(1.0f)).layer = Layers::User2;

  auto first = [&](LayerMask mask) {
    auto hit = Physics::raycast(engine, kAlongZ, Physics::kInfinity, mask);
    return hit ? hit->game_object->name : std::string("none");
  };
  EXPECT_EQ(first(LayerMask::default_layers()), "key");
  EXPECT_EQ(first(LayerMask::of({Layers::User2})), "table");
  EXPECT_EQ(first(LayerMask::of({Layers::IgnoreRaycast})), "ignored");
  EXPECT_EQ(first(LayerMask::everything()), "ignored");
  EXPECT_EQ(first(LayerMask::of({Layers::User4})), "none");
  EXPECT_EQ(Physics::raycast_all(engine, kAlongZ, Physics::kInfinity, LayerMask::everything()).size(), 3u);
}

TEST_F(RaycastTest, LengthLimit) {
  box("target", {0, 0, 5}, glm::vec3(1.0f));
  EXPECT_FALSE(Physics::raycast(engine, kAlongZ, 4.4f));
  EXPECT_TRUE(Physics::raycast(engine, kAlongZ, 4.5f));
  EXPECT_TRUE(Physics::raycast(engine, kAlongZ, 100.0f));
  // Behind the origin is never hit.
  EXPECT_FALSE(Physics::raycast(engine, {glm::vec3(0, 0, 10), glm::vec3(0, 0, 1)}));
  // A ray of no direction hits nothing.
  EXPECT_FALSE(Physics::raycast(engine, {glm::vec3(0.0f), glm::vec3(0.0f)}));
}

TEST_F(RaycastTest, TriggersAreHitAndRaysFromInsideSkipThatCollider) {
  box("zone", {0, 0, 3}, glm::vec3(1.0f), /*trigger=*/true);
  box("wall", {0, 0, 8}, glm::vec3(1.0f));
  ball("bubble", {0, 0, 0}, 1.0f);  // around the origin

  EXPECT_EQ(Physics::raycast(engine, kAlongZ)->game_object->name, "zone");
  // From inside the zone: the zone is not hit, the wall is.
  auto from_inside = Physics::raycast(engine, {glm::vec3(0, 0, 3), glm::vec3(0, 0, 1)});
  ASSERT_TRUE(from_inside);
  EXPECT_EQ(from_inside->game_object->name, "wall");
  EXPECT_EQ(Physics::raycast_all(engine, kAlongZ).size(), 2u);  // the bubble around the origin is skipped
}

TEST_F(RaycastTest, CollidersThatAreOffAreNotHit) {
  GameObject& a = box("a", {0, 0, 2}, glm::vec3(1.0f));
  GameObject& b = box("b", {0, 0, 4}, glm::vec3(1.0f));
  GameObject& c = box("c", {0, 0, 6}, glm::vec3(1.0f));
  box("d", {0, 0, 8}, glm::vec3(1.0f));
  a.get<BoxCollider>()->set_enabled(false);
  b.set_active(false);
  engine.destroy(*c.get<BoxCollider>());
  engine.step(kFrame);  // the destroy happens at the end of the frame
  EXPECT_EQ(Physics::raycast(engine, kAlongZ)->game_object->name, "d");

  a.get<BoxCollider>()->set_enabled(true);
  EXPECT_EQ(Physics::raycast(engine, kAlongZ)->game_object->name, "a");
}

TEST_F(RaycastTest, ShapesFollowTheirTransforms) {
  // A box turned 45 degrees about y and scaled: its corner points at the ray.
  GameObject& turned = box("turned", {0, 0, 10}, glm::vec3(1.0f));
  turned.transform().local_rotation = engine::euler_degrees({0, 45, 0});
  turned.transform().local_scale = glm::vec3(2.0f);
  auto hit = Physics::raycast(engine, kAlongZ);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, 10.0f - std::sqrt(2.0f), 1e-4f);

  // Moved by code: queries see it at once, with no step in between.
  turned.transform().local_position = {5, 0, 10};
  EXPECT_FALSE(Physics::raycast(engine, kAlongZ));

  // A sphere's radius scales by the largest axis; a child follows its parent.
  GameObject& parent = engine.create("parent");
  parent.transform().local_position = {0, 0, 20};
  parent.transform().local_scale = {1, 3, 1};
  GameObject& child = engine.create("child", &parent);
  child.transform().local_position = {0, 0, -2};  // world z = 18
  child.add<SphereCollider>(0.5f);
  hit = Physics::raycast(engine, kAlongZ);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->game_object, &child);
  EXPECT_NEAR(hit->distance, 18.0f - 1.5f, 1e-4f);
  EXPECT_NEAR(hit->normal.z, -1.0f, 1e-4f);
}

TEST_F(RaycastTest, MeshColliderTakesTheRendererMeshBounds) {
  struct Case {
    engine::Mesh mesh;
    glm::vec3 scale;
    float expected_top;  // where a ray coming down the y axis meets it
  };
  const Case cases[] = {
      {engine::Mesh::Box, {1, 1, 1}, 0.5f},      {engine::Mesh::Cylinder, {0.3f, 0.05f, 0.3f}, 0.05f},
      {engine::Mesh::Capsule, {1, 1, 1}, 1.0f},  {engine::Mesh::Sphere, {2, 2, 2}, 1.0f},
      {engine::Mesh::Plane, {1, 1, 1}, 0.0f},
  };
  for (const Case& c : cases) {
    engine::Engine local;
    GameObject& o = local.create("mesh");
    o.transform().local_scale = c.scale;
    o.add<engine::MeshRenderer>().mesh = c.mesh;
    o.add<engine::MeshCollider>();
    auto hit = Physics::raycast(local, {glm::vec3(0, 10, 0), glm::vec3(0, -1, 0)});
    ASSERT_TRUE(hit) << static_cast<int>(c.mesh);
    EXPECT_NEAR(hit->point.y, c.expected_top, 1e-5f) << static_cast<int>(c.mesh);
    EXPECT_NEAR(hit->normal.y, 1.0f, 1e-5f) << static_cast<int>(c.mesh);
  }
  // A plane is ten units wide; a quad stands on the xy plane facing -z.
  engine::Engine local;
  GameObject& plane = local.create("plane");
  plane.add<engine::MeshRenderer>().mesh = engine::Mesh::Plane;
  plane.add<engine::MeshCollider>();
  EXPECT_TRUE(Physics::raycast(local, {glm::vec3(4.9f, 10, 0), glm::vec3(0, -1, 0)}));
  EXPECT_FALSE(Physics::raycast(local, {glm::vec3(5.1f, 10, 0), glm::vec3(0, -1, 0)}));
  plane.get<engine::MeshRenderer>()->mesh = engine::Mesh::Quad;
  auto hit = Physics::raycast(local, {glm::vec3(0, 0, -5), glm::vec3(0, 0, 1)});
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, 5.0f, 1e-5f);
}

TEST_F(RaycastTest, MainCameraRayThroughTheScreenCentre) {
  GameObject& cam = engine.create("Main Camera");
  cam.tag = "MainCamera";
  cam.transform().local_position = {0, 5, -10};
  cam.add<engine::Camera>();
  box("target", {0, 5, 0}, glm::vec3(1.0f));
  const glm::vec2 centre = glm::vec2(engine.screen_size()) * 0.5f;
  auto hit = Physics::raycast(engine, engine::Camera::main(engine)->screen_point_to_ray(centre), 100.0f);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->game_object->name, "target");
  EXPECT_NEAR(hit->distance, 9.5f, 1e-3f);
}

}  // namespace
}  // namespace physics_test
