// CPU side of the renderer: text layout over the baked atlas, and the unit
// primitives' sizes and winding.
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "platform/gl/font.h"
#include "platform/gl/geometry.h"

using namespace engine;
using namespace engine::gl;

TEST(Utf8, DecodesMultiByteCharactersAndReplacesBrokenBytes) {
  struct Case {
    std::string text;
    std::vector<uint32_t> expected;
  };
  const Case cases[] = {
      {"A$", {'A', '$'}},
      {"\xE2\x82\xAC\xC2\xA3", {0x20AC, 0xA3}},
      {"\xE2\x9C\x93!", {0x2713, '!'}},
      {"\xE2\x82", {0xFFFD, 0xFFFD}},  // cut short
      {"\xFFZ", {0xFFFD, 'Z'}},
      {"\xC2Z", {0xFFFD, 'Z'}},       // a continuation byte missing
  };
  for (const Case& c : cases) EXPECT_EQ(decode_utf8(c.text), c.expected) << c.text;
}

TEST(TextLayout, LinesScaleWithTheLineHeightAndBreakAtNewlinesAndWords) {
  const TextBlock one = layout_text("Bank", 40.0f, false);
  const TextBlock twice = layout_text("Bank", 80.0f, false);
  EXPECT_EQ(one.lines, 1);
  EXPECT_FLOAT_EQ(one.size.y, 40.0f);
  EXPECT_NEAR(twice.size.x, 2.0f * one.size.x, 0.01f);
  ASSERT_EQ(one.quads.size(), 4u);
  for (const GlyphQuad& q : one.quads) {
    EXPECT_GE(q.min.y, -6.0f);  // inside the line, give or take the distance field's margin
    EXPECT_LE(q.max.y, 46.0f);
  }

  EXPECT_EQ(layout_text("a\nb\nc", 40.0f, false).lines, 3);
  // Room for the widest word and a little: one word a line.
  const float limit = layout_text("three", 40.0f, false).size.x * 1.1f;
  const TextBlock wrapped = layout_text("one two three", 40.0f, false, TextAlign::Left, limit);
  EXPECT_EQ(wrapped.lines, 3);
  EXPECT_LE(wrapped.size.x, limit);
  EXPECT_EQ(layout_text("one two three", 40.0f, false, TextAlign::Left, 1000.0f).lines, 1);
  // A word wider than the limit keeps a line of its own rather than vanishing.
  EXPECT_EQ(layout_text("Bankbankbank", 40.0f, false, TextAlign::Left, 10.0f).quads.size(), 12u);
  EXPECT_GT(layout_text("Bank", 40.0f, true).size.x, one.size.x);  // bold is wider
}

TEST(TextLayout, AlignmentPlacesLinesInsideTheBoxAndUnknownCharactersDrawAsQuestionMarks) {
  const float width = 400.0f;
  const auto first_x = [&](TextAlign align) { return layout_text("hi", 40.0f, false, align, width).quads[0].min.x; };
  const float left = first_x(TextAlign::Left), centre = first_x(TextAlign::Center), right = first_x(TextAlign::Right);
  EXPECT_LT(left, 10.0f);
  EXPECT_NEAR(centre - left, (right - left) * 0.5f, 1.0f);
  EXPECT_GT(right, width - 80.0f);

  const TextBlock unknown = layout_text("\xE4\xB8\xAD", 40.0f, false);  // not in the atlas
  const TextBlock question = layout_text("?", 40.0f, false);
  ASSERT_EQ(unknown.quads.size(), 1u);
  EXPECT_EQ(unknown.quads[0].uv_min, question.quads[0].uv_min);
}

TEST(Geometry, PrimitivesHaveTheirDocumentedSizesAndFaceOutwards) {
  struct Case {
    Mesh mesh;
    glm::vec3 min, max;
  };
  const Case cases[] = {
      {Mesh::Box, glm::vec3(-0.5f), glm::vec3(0.5f)},
      {Mesh::Sphere, glm::vec3(-0.5f), glm::vec3(0.5f)},
      {Mesh::Cylinder, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
      {Mesh::Capsule, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
      {Mesh::Plane, {-5, 0, -5}, {5, 0, 5}},
      {Mesh::Quad, {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}},
  };
  for (const Case& c : cases) {
    const MeshData data = build_mesh(c.mesh);
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (const Vertex& v : data.vertices) {
      lo = glm::min(lo, v.position);
      hi = glm::max(hi, v.position);
      EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
    }
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_NEAR(lo[axis], c.min[axis], 1e-3f) << static_cast<int>(c.mesh);
      EXPECT_NEAR(hi[axis], c.max[axis], 1e-3f) << static_cast<int>(c.mesh);
    }
    ASSERT_EQ(data.indices.size() % 3, 0u);
    for (size_t i = 0; i < data.indices.size(); i += 3) {
      const Vertex& a = data.vertices[data.indices[i]];
      const Vertex& b = data.vertices[data.indices[i + 1]];
      const Vertex& d = data.vertices[data.indices[i + 2]];
      const glm::vec3 face = glm::cross(b.position - a.position, d.position - a.position);
      ASSERT_GT(glm::dot(face, a.normal + b.normal + d.normal), 0.0f) << static_cast<int>(c.mesh) << " triangle " << i;
    }
  }
  // The quad faces a camera looking down +z and shows a picture's top row at +y.
  const MeshData quad = build_mesh(Mesh::Quad);
  for (const Vertex& v : quad.vertices) {
    EXPECT_EQ(v.normal, glm::vec3(0, 0, -1));
    EXPECT_EQ(v.uv.y, v.position.y > 0 ? 0.0f : 1.0f);
    EXPECT_EQ(v.uv.x, v.position.x < 0 ? 0.0f : 1.0f);
  }
}
