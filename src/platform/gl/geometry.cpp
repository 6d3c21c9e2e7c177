/*
 * Generates the vertices and indices of the built-in shapes around the origin. Flat shapes are
 * made of rectangles, round ones by sweeping a profile about the y axis, with discs closing the
 * cylinder. Everything ends in one triangle routine that sets the winding from the vertex normals,
 * so the shape code must give correct normals but need not care about corner order.
 */
#include "platform/gl/geometry.h"

#include <cmath>
#include <numbers>

namespace engine::gl {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Collects one mesh. Indices are 16 bits wide, so a mesh must stay within 65536 vertices.
struct Builder {
  MeshData data;

  uint16_t vertex(glm::vec3 p, glm::vec3 n, glm::vec2 uv) {
    data.vertices.push_back({p, n, uv});
    return static_cast<uint16_t>(data.vertices.size() - 1);
  }
  // Adds a triangle facing along its vertices' normals; drops degenerate ones.
  void triangle(uint16_t a, uint16_t b, uint16_t c) {
    const auto& v = data.vertices;
    const glm::vec3 face = glm::cross(v[b].position - v[a].position, v[c].position - v[a].position);
    // The squared length is four times the squared area. This drops the collapsed half of each
    // quad at a sphere's poles, where a whole ring sits on one point.
    if (glm::dot(face, face) < 1e-12f) return;
    const glm::vec3 normal = v[a].normal + v[b].normal + v[c].normal;
    if (glm::dot(face, normal) < 0.0f) std::swap(b, c);
    data.indices.insert(data.indices.end(), {a, b, c});
  }
  // Split along the a-c diagonal, so the corners must be given in order around the edge.
  void quad(uint16_t a, uint16_t b, uint16_t c, uint16_t d) {
    triangle(a, b, c);
    triangle(a, c, d);
  }
  // A flat rectangle: centre, two half-extent axes, normal; uv (0,0) at centre - u + v.
  void face(glm::vec3 centre, glm::vec3 u, glm::vec3 v, glm::vec3 n) {
    const uint16_t a = vertex(centre - u + v, n, {0, 0});
    const uint16_t b = vertex(centre + u + v, n, {1, 0});
    const uint16_t c = vertex(centre + u - v, n, {1, 1});
    const uint16_t d = vertex(centre - u - v, n, {0, 1});
    quad(a, b, c, d);
  }
  // A surface of revolution about y: profile points (radius, y) with normals
  // (radial, y), swept around in `segments` steps.
  void lathe(const std::vector<glm::vec2>& profile, const std::vector<glm::vec2>& normals, int segments) {
    const auto first = static_cast<uint16_t>(data.vertices.size());
    const int rows = static_cast<int>(profile.size());
    for (int r = 0; r < rows; ++r) {
      // The column at s == segments repeats the position of column 0 with u = 1 instead of 0, so
      // the texture closes without running backwards; 32 segments make 33 vertices a row.
      for (int s = 0; s <= segments; ++s) {
        const float angle = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
        const glm::vec3 radial{std::cos(angle), 0.0f, std::sin(angle)};
        const glm::vec3 p = radial * profile[r].x + glm::vec3(0, profile[r].y, 0);
        const glm::vec3 n = glm::normalize(radial * normals[r].x + glm::vec3(0, normals[r].y, 0));
        // Dividing by rows - 1 takes v from 0 to 1 down the profile, which therefore needs at
        // least two points.
        vertex(p, n, {static_cast<float>(s) / static_cast<float>(segments), static_cast<float>(r) / static_cast<float>(rows - 1)});
      }
    }
    const int stride = segments + 1;
    for (int r = 0; r + 1 < rows; ++r) {
      for (int s = 0; s < segments; ++s) {
        const auto at = [&](int rr, int ss) { return static_cast<uint16_t>(first + rr * stride + ss); };
        quad(at(r, s), at(r, s + 1), at(r + 1, s + 1), at(r + 1, s));
      }
    }
  }
  // A flat disc at height y facing up (+1) or down (-1).
  void disc(float y, float radius, float facing, int segments) {
    const glm::vec3 n{0, facing, 0};
    // The disc has vertices of its own, so its flat normals do not blend with those of a side wall
    // it meets.
    const uint16_t centre = vertex({0, y, 0}, n, {0.5f, 0.5f});
    const auto first = static_cast<uint16_t>(data.vertices.size());
    for (int s = 0; s <= segments; ++s) {
      const float angle = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
      const float c = std::cos(angle), si = std::sin(angle);
      vertex({c * radius, y, si * radius}, n, {0.5f + 0.5f * c, 0.5f - 0.5f * si});
    }
    for (int s = 0; s < segments; ++s) {
      triangle(centre, static_cast<uint16_t>(first + s), static_cast<uint16_t>(first + s + 1));
    }
  }
};

// Steps around a full circle; the arcs take a share of it, 16 from pole to pole of a sphere and 8
// for each capsule cap.
constexpr int kSegments = 32;

// Profile of a sphere cap from angle a0 to a1 (radians from the top), centred at height y.
void arc(std::vector<glm::vec2>& profile, std::vector<glm::vec2>& normals, float y, float a0, float a1, int steps) {
  for (int i = 0; i <= steps; ++i) {
    const float a = a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(steps);
    // Angle 0 gives the top point (0, y + 0.5) and a quarter turn gives (0.5, y) at the equator.
    // The radius is fixed at 0.5, and the unit direction doubles as the normal.
    const glm::vec2 n{std::sin(a), std::cos(a)};
    profile.push_back({0.5f * n.x, y + 0.5f * n.y});
    normals.push_back(n);
  }
}

}  // namespace

MeshData build_mesh(Mesh mesh) {
  Builder b;
  switch (mesh) {
    case Mesh::Box: {
      const glm::vec3 x{0.5f, 0, 0}, y{0, 0.5f, 0}, z{0, 0, 0.5f};
      b.face(-z, x, y, {0, 0, -1});  // front, towards a camera looking down +z
      b.face(z, -x, y, {0, 0, 1});
      b.face(x, z, y, {1, 0, 0});
      b.face(-x, -z, y, {-1, 0, 0});
      b.face(y, x, z, {0, 1, 0});
      b.face(-y, x, -z, {0, -1, 0});
      break;
    }
    case Mesh::Sphere: {
      std::vector<glm::vec2> profile, normals;
      arc(profile, normals, 0.0f, 0.0f, kPi, kSegments / 2);
      b.lathe(profile, normals, kSegments);
      break;
    }
    case Mesh::Cylinder: {
      // Radius 0.5 and height 2, with purely radial normals on the wall.
      b.lathe({{0.5f, 1.0f}, {0.5f, -1.0f}}, {{1, 0}, {1, 0}}, kSegments);
      b.disc(1.0f, 0.5f, 1.0f, kSegments);
      b.disc(-1.0f, 0.5f, -1.0f, kSegments);
      break;
    }
    case Mesh::Capsule: {
      std::vector<glm::vec2> profile, normals;
      arc(profile, normals, 0.5f, 0.0f, kPi / 2, kSegments / 4);
      // The upper arc ends at (0.5, 0.5) and this one starts at (0.5, -0.5); lathe joins the two
      // rings into the straight wall, for a total height of 2.
      arc(profile, normals, -0.5f, kPi / 2, kPi, kSegments / 4);
      b.lathe(profile, normals, kSegments);
      break;
    }
    case Mesh::Plane:
      // Half extents of 5 make a 10 by 10 square in xz, facing up.
      b.face({0, 0, 0}, {5, 0, 0}, {0, 0, 5}, {0, 1, 0});
      break;
    case Mesh::Quad:
      b.face({0, 0, 0}, {0.5f, 0, 0}, {0, 0.5f, 0}, {0, 0, -1});
      break;
  }
  // A member is not moved implicitly on return; without the move the vertex and index lists would
  // be copied.
  return std::move(b.data);
}

}  // namespace engine::gl
