// Shape separation and ray tests on plain shapes.
#include <gtest/gtest.h>

#include <algorithm>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/transform.h"
#include "platform/core/random.h"
#include "platform/physics/broadphase.h"
#include "platform/physics/geometry.h"

namespace {

using engine::Shape;

// Takes the full edge length and angles in degrees, while Shape::box wants half extents and a
// rotation matrix: size 1 becomes 0.5 on each axis.
Shape cube(glm::vec3 centre, float size = 1.0f, glm::vec3 euler = glm::vec3(0.0f)) {
  return Shape::box(centre, glm::mat3_cast(engine::euler_degrees(euler)), glm::vec3(size * 0.5f));
}

TEST(Geometry, SeparationOfShapePairs) {
  struct Case {
    const char* name;
    Shape a, b;
    // Gap between the surfaces, negative when they overlap. Unit boxes 2.5 apart give 2.5 - 0.5 -
    // 0.5 = 1.5, and 0.9 apart give -0.1. A sphere centred 0.1 inside a face adds its radius:
    // -(0.1 + 0.5) = -0.6.
    float distance;
    // Swapping the two shapes flips the sign, which the sphere and box cases check in both orders.
    glm::vec3 normal;  // from b towards a
  };
  const Case cases[] = {
      {"boxes apart on x", cube({2.5f, 0, 0}), cube({0, 0, 0}), 1.5f, {1, 0, 0}},
      {"boxes overlapping on y", cube({0, 0.9f, 0}), cube({0, 0, 0}), -0.1f, {0, 1, 0}},
      {"box below box", cube({0.2f, -1.0f, 0}), cube({0, 0, 0}), 0.0f, {0, -1, 0}},
      {"turned box, corner down", cube({0, 1.2f, 0}, 1.0f, {0, 0, 45}), cube({0, 0, 0}), 1.2f - 0.5f - std::sqrt(0.5f),
       {0, 1, 0}},
      {"sphere above box", Shape::sphere({0, 2, 0}, 0.5f), cube({0, 0, 0}), 1.0f, {0, 1, 0}},
      {"box below sphere", cube({0, 0, 0}), Shape::sphere({0, 2, 0}, 0.5f), 1.0f, {0, -1, 0}},
      {"sphere centre inside box", Shape::sphere({0.4f, 0, 0}, 0.5f), cube({0, 0, 0}), -0.6f, {1, 0, 0}},
      {"spheres overlapping", Shape::sphere({0, 0, 0.5f}, 0.5f), Shape::sphere({0, 0, 0}, 0.5f), -0.5f, {0, 0, 1}},
  };
  for (const Case& c : cases) {
    // The limit of 10 lies beyond every distance in the table, so each case must return a result.
    auto s = engine::separation(c.a, c.b, 10.0f);
    ASSERT_TRUE(s) << c.name;
    EXPECT_NEAR(s->distance, c.distance, 1e-4f) << c.name;
    EXPECT_NEAR(glm::distance(s->normal, c.normal), 0.0f, 1e-4f) << c.name;
  }
  // Beyond the distance of interest there is no answer.
  EXPECT_FALSE(engine::separation(cube({5, 0, 0}), cube({0, 0, 0}), 1.0f));
  // The gap is 5 - 1 - 0.5 = 3.5, well past the limit of 1.
  EXPECT_FALSE(engine::separation(Shape::sphere({5, 0, 0}, 1), cube({0, 0, 0}), 1.0f));
}

TEST(Geometry, BoundsOfATurnedBox) {
  const engine::Bounds b = cube({1, 2, 3}, 2.0f, {0, 45, 0}).bounds();
  // A square of side 2 turned by 45 degrees spans its diagonal, about 2.83. The turn is about y,
  // so the height stays 2.
  EXPECT_NEAR(b.max.x - b.min.x, 2.0f * std::sqrt(2.0f), 1e-4f);
  EXPECT_NEAR(b.max.y - b.min.y, 2.0f, 1e-4f);
  EXPECT_NEAR(glm::distance(b.center(), glm::vec3(1, 2, 3)), 0.0f, 1e-5f);
}

TEST(Geometry, RayAgainstBoxAndSphere) {
  const glm::vec3 down(0, -1, 0);
  // The top face is at y = 1, so a ray from y = 5 travels 4. Starting off centre checks that the
  // hit is on the face and not aimed at the middle.
  auto hit = engine::ray_shape(cube({0, 0, 0}, 2.0f), {0.5f, 5, 0.5f}, down, 100.0f);
  ASSERT_TRUE(hit);
  EXPECT_FLOAT_EQ(hit->distance, 4.0f);
  EXPECT_EQ(hit->normal, glm::vec3(0, 1, 0));
  EXPECT_FALSE(engine::ray_shape(cube({0, 0, 0}, 2.0f), {1.5f, 5, 0}, down, 100.0f));  // passes beside
  EXPECT_FALSE(engine::ray_shape(cube({0, 0, 0}, 2.0f), {0, 0.5f, 0}, down, 100.0f));  // starts inside
  hit = engine::ray_shape(Shape::sphere({0, 0, 0}, 1.0f), {0, 5, 0}, down, 100.0f);
  ASSERT_TRUE(hit);
  EXPECT_FLOAT_EQ(hit->distance, 4.0f);
  // The surface is 4 away, just beyond this length.
  EXPECT_FALSE(engine::ray_shape(Shape::sphere({0, 0, 0}, 1.0f), {0, 5, 0}, down, 3.9f));  // too short
  EXPECT_FALSE(engine::ray_shape(Shape::sphere({0, 0, 0}, 1.0f), {0, 0.5f, 0}, down, 100.0f));
}

}  // namespace

namespace {

// Against every pair tested by hand, for counts on both sides of the point
// where the broad phase switches from direct tests to sweeping.
TEST(Broadphase, FindsExactlyThePairsThatMeetWithAnActiveSide) {
  // A fixed seed makes a failing case repeat. The generator is shared by all the cases, so
  // changing the counts or shares changes the boxes of later ones.
  engine::Random random(7);
  for (int count : {0, 1, 5, 40, 300}) {
    for (float active_share : {0.0f, 0.05f, 0.5f, 1.0f}) {
      std::vector<engine::Bounds> boxes;
      std::vector<bool> active;
      for (int i = 0; i < count; ++i) {
        const glm::vec3 at(random.range(-5.0f, 5.0f), random.range(-1.0f, 1.0f), random.range(-5.0f, 5.0f));
        const glm::vec3 half(random.range(0.05f, 0.6f), random.range(0.05f, 0.6f), random.range(0.05f, 0.6f));
        boxes.push_back({at - half, at + half});
        active.push_back(random.value() < active_share);
      }
      // Applies only to the run of 300. This box contains all the others and so overlaps every one
      // on any axis, but a pair still counts only if one side is active.
      if (count > 100) boxes[0] = {glm::vec3(-50.0f), glm::vec3(50.0f)};  // a table under everything
      engine::Broadphase broadphase;
      // The id is the index into boxes, which lets the found pairs be compared directly with the
      // expected ones.
      for (int i = 0; i < count; ++i) broadphase.add(static_cast<uint32_t>(i), boxes[i], active[i]);
      std::vector<std::pair<uint32_t, uint32_t>> expected, found;
      for (int i = 0; i < count; ++i) {
        for (int j = i + 1; j < count; ++j) {
          // With i below j the pairs come out already sorted and with the smaller id first, so
          // find_pairs must order the ids within a pair the same way.
          if ((active[i] || active[j]) && boxes[i].intersects(boxes[j])) expected.emplace_back(i, j);
        }
      }
      broadphase.find_pairs(found);
      // The order in which pairs are found is free, but a pair reported twice still fails the
      // comparison.
      std::sort(found.begin(), found.end());
      EXPECT_EQ(found, expected) << count << " boxes, active share " << active_share;
    }
  }
}

}  // namespace
