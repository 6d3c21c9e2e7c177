// World-space collision shapes (oriented boxes and spheres) and the tests the
// physics service runs on them: bounds, ray casts, and the separation of two
// shapes (negative when they overlap). Plain data and pure functions.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <optional>

namespace engine {

// An axis-aligned box in world space.
struct Bounds {
  glm::vec3 min{0.0f};
  glm::vec3 max{0.0f};

  glm::vec3 center() const { return (min + max) * 0.5f; }
  glm::vec3 size() const { return max - min; }
  bool intersects(const Bounds& o) const {
    return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y && min.z <= o.max.z &&
           o.min.z <= max.z;
  }
  bool contains(const glm::vec3& p) const {
    return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y && p.z >= min.z && p.z <= max.z;
  }
  Bounds expanded(float by) const { return {min - glm::vec3(by), max + glm::vec3(by)}; }
  friend bool operator==(const Bounds&, const Bounds&) = default;
};

struct Shape {
  enum class Kind : uint8_t { Box, Sphere };
  Kind kind = Kind::Box;
  glm::vec3 center{0.0f};
  glm::mat3 axes{1.0f};      // box: unit world directions of its local x, y, z (columns)
  glm::vec3 half{0.5f};      // box: half the size along each axis
  float radius = 0.5f;       // sphere

  static Shape box(const glm::vec3& center, const glm::mat3& axes, const glm::vec3& half) {
    return {Kind::Box, center, axes, half, 0.0f};
  }
  static Shape sphere(const glm::vec3& center, float radius) {
    return {Kind::Sphere, center, glm::mat3(1.0f), glm::vec3(0.0f), radius};
  }
  Bounds bounds() const;
  friend bool operator==(const Shape&, const Shape&) = default;
};

struct ShapeHit {
  float distance;
  glm::vec3 normal;  // unit, facing the ray
};

// The first point where a ray (unit direction) enters the shape within
// max_distance. A ray that starts inside the shape does not hit it.
std::optional<ShapeHit> ray_shape(const Shape& shape, const glm::vec3& origin, const glm::vec3& direction,
                                  float max_distance);

struct Separation {
  glm::vec3 normal;  // unit, pointing from b towards a
  float distance;    // gap along the normal; negative: how deep they overlap
};

// How far apart two shapes are, or nothing when the gap exceeds `within`.
// Boxes use the separating axis that overlaps least (a lower bound of the gap).
std::optional<Separation> separation(const Shape& a, const Shape& b, float within);

}  // namespace engine
