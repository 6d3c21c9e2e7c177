// Contact shadows: which things cast a blob, onto which surface, and how
// dark, over small layouts of boxes (the renderer feeds it every opaque mesh).
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <string>
#include <vector>

#include "platform/render/contact_shadow.h"

namespace {

using engine::ShadowBody;

constexpr glm::vec3 kDown{0.0f, -1.0f, 0.0f};

// A box from its centre and size.
ShadowBody box(glm::vec3 centre, glm::vec3 size, int group = -1, bool casts = true) {
  return {glm::scale(glm::translate(glm::mat4(1.0f), centre), size), group, casts, false};
}

const ShadowBody kFloor = box({0, -0.05f, 0}, {20, 0.1f, 20});
// A table top at 1.0, 0.8 over the floor (legs are too thin to hold a shadow):
// its own shadow on the floor is faint, 1.5 wide lift being its reach.
const ShadowBody kTable = box({0, 0.9f, 0}, {2, 0.2f, 1});
// A blob's darkness: lifted by `lift` of its reach, over a footprint of `area`.
constexpr float dark(float lift, float area) { return (1.0f - lift) * (1.0f - lift) / (1.0f + area / 4.0f); }
constexpr float kTableOnFloor = dark(0.8f / 1.5f, 2.0f);

struct Blob {
  float surface;   // height the blob lies at
  float strength;  // 1 touching
};

struct Case {
  std::string name;
  std::vector<ShadowBody> bodies;
  std::vector<Blob> blobs;  // in the order of the casters
};

TEST(ContactShadows, FallOnTheSurfaceUnderWhatStandsOrLies) {
  const std::vector<Case> cases = {
      {"a floor alone casts nothing", {kFloor}, {}},
      {"a table on the floor, a note on the table", {kFloor, kTable, box({0.2f, 1.005f, 0}, {0.4f, 0.01f, 0.2f})},
       {{0.0f, kTableOnFloor}, {1.0f, dark(0, 0.08f)}}},
      {"a coin on an equal coin falls through to the table",
       {kTable, box({0, 1.025f, 0}, {0.3f, 0.05f, 0.3f}), box({0, 1.075f, 0}, {0.3f, 0.05f, 0.3f})},
       {{1.0f, dark(0, 0.09f)}, {1.0f, dark(0.05f / 0.225f, 0.09f)}}},  // 0.05 over the table, 0.225 its reach
      {"a lifted note fades", {kTable, box({0.2f, 1.1f, 0}, {0.4f, 0.01f, 0.2f})}, {{1.0f, dark(0.095f / 0.3f, 0.08f)}}},
      {"a note lifted more than it is wide casts none", {kTable, box({0.2f, 1.5f, 0}, {0.4f, 0.01f, 0.2f})}, {}},
      {"a surface that casts no shadow still takes them",
       {box({0, 0.9f, 0}, {2, 0.2f, 1}, -1, false), box({0, 1.05f, 0}, {0.2f, 0.1f, 0.2f})}, {{1.0f, dark(0, 0.04f)}}},
      {"a rug casts none, what stands on it does",
       {kFloor, box({0, 0.005f, 0}, {3, 0.01f, 2}), box({0, 0.51f, 0}, {0.5f, 1, 0.5f})}, {{0.01f, dark(0, 0.25f)}}},
      {"print on a page casts none", {kTable, box({0, 1.002f, 0}, {0.5f, 0.004f, 0.01f})}, {}},
      {"a person is one shadow at the feet, none of the parts on each other",
       {kFloor, box({0, 0.5f, 0}, {0.4f, 1.0f, 0.3f}, 0), box({0, 1.2f, 0}, {0.8f, 0.4f, 0.5f}, 0),
        box({0, 1.6f, 0}, {0.3f, 0.3f, 0.3f}, 0)},
       {{0.0f, dark(0, 0.4f)}}},
      {"a wide desk high over the floor casts none: too faint to see",
       {kFloor, box({0, 0.9f, 0}, {6, 0.2f, 4}), box({0, 1.025f, 0}, {0.3f, 0.05f, 0.3f})}, {{1.0f, dark(0, 0.09f)}}},
      {"a thing beside the table falls on the floor", {kFloor, kTable, box({3, 0.5f, 0}, {0.5f, 1, 0.5f})},
       {{0.0f, kTableOnFloor}, {0.0f, dark(0, 0.25f)}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<engine::ShadowBlob> blobs = engine::contact_blobs(c.bodies, kDown);
    ASSERT_EQ(blobs.size(), c.blobs.size());
    for (size_t i = 0; i < blobs.size(); ++i) {
      EXPECT_NEAR(blobs[i].centre.y, c.blobs[i].surface, 1e-4f) << i;
      EXPECT_NEAR(blobs[i].strength, c.blobs[i].strength, 2e-3f) << i;
    }
  }
}

TEST(ContactShadows, CoverTheFootprintTurnedAsTheThingIsAndLeanWithTheLight) {
  // A long box turned a quarter about y: its blob's long axis runs along z.
  const glm::mat4 turned = glm::rotate(glm::translate(glm::mat4(1.0f), {0, 1.05f, 0}), glm::radians(90.0f), {0, 1, 0});
  const std::vector<ShadowBody> bodies = {kTable, {glm::scale(turned, {0.8f, 0.1f, 0.2f}), -1, true, false}};
  const auto straight = engine::contact_blobs(bodies, kDown);
  ASSERT_EQ(straight.size(), 1u);
  EXPECT_GT(glm::length(straight[0].a), 0.4f);  // spreads past the half length 0.4
  EXPECT_NEAR(std::abs(straight[0].a.z), glm::length(straight[0].a), 1e-4f);
  EXPECT_NEAR(straight[0].centre.x, 0.0f, 1e-4f);

  // Light travelling towards +x lays the blob a little that way.
  const auto leaning = engine::contact_blobs(bodies, glm::normalize(glm::vec3(1, -1, 0)));
  ASSERT_EQ(leaning.size(), 1u);
  EXPECT_GT(leaning[0].centre.x, 0.005f);
  EXPECT_NEAR(leaning[0].centre.z, 0.0f, 1e-4f);
}

}  // namespace
