/*
 * Answers ray casts and separation queries for oriented boxes and spheres. ray_shape and
 * separation look at the kinds of the shapes and pass the work to one private routine per
 * combination; sphere_box serves both mixed orders, with the normal flipped when the box comes
 * first. Gaps are signed, negative for overlap, and an empty separation means only that the gap is
 * larger than `within`.
 */
#include "platform/physics/geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace engine {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kParallel = 1e-6f;
// An edge-edge axis must beat the best face axis by this much to be chosen, so
// resting face contacts keep a steady normal.
constexpr float kEdgeBias = 1e-3f;

// Slab test in the box's own frame, where the transposed axes undo its rotation. The ray is inside
// from its latest entry to its earliest exit over the three axes. For half size 1 at the origin
// and a ray from x = -3 along +x, t1 = 2 and t2 = 4, so the hit is at 2 with normal -x.
std::optional<ShapeHit> ray_box(const Shape& box, const glm::vec3& origin, const glm::vec3& dir, float max_distance) {
  const glm::vec3 o = glm::transpose(box.axes) * (origin - box.center);
  const glm::vec3 d = glm::transpose(box.axes) * dir;
  if (std::abs(o.x) <= box.half.x && std::abs(o.y) <= box.half.y && std::abs(o.z) <= box.half.z) return std::nullopt;
  float t_enter = -kInf;
  float t_exit = kInf;
  int enter_axis = -1;
  for (int i = 0; i < 3; ++i) {
    // Dividing by a near-zero component is avoided: such a ray stays between the two faces for its
    // whole length or misses.
    if (std::abs(d[i]) < kParallel) {
      if (std::abs(o[i]) > box.half[i]) return std::nullopt;
      continue;
    }
    float t1 = (-box.half[i] - o[i]) / d[i];
    float t2 = (box.half[i] - o[i]) / d[i];
    if (t1 > t2) std::swap(t1, t2);
    if (t1 > t_enter) {
      t_enter = t1;
      enter_axis = i;
    }
    t_exit = std::min(t_exit, t2);
    if (t_enter > t_exit) return std::nullopt;
  }
  // A negative entry means the box lies behind the origin; enter_axis stays -1 when no component
  // of the direction was large enough to test.
  if (enter_axis < 0 || t_enter < 0.0f || t_enter > max_distance) return std::nullopt;
  const float facing = d[enter_axis] > 0.0f ? -1.0f : 1.0f;
  return ShapeHit{t_enter, box.axes[enter_axis] * facing};
}

// Solves t*t + 2*b*t + c = 0, which holds only for a unit dir, and takes the smaller root. From 3
// units away straight at a sphere of radius 1: b = -3, c = 8, disc = 1, t = 2.
std::optional<ShapeHit> ray_sphere(const Shape& s, const glm::vec3& origin, const glm::vec3& dir, float max_distance) {
  const glm::vec3 oc = origin - s.center;
  const float c = glm::dot(oc, oc) - s.radius * s.radius;
  if (c <= 0.0f) return std::nullopt;  // starts inside
  const float b = glm::dot(oc, dir);
  const float disc = b * b - c;
  // The origin is outside here, so a ray heading away from the centre (b > 0) cannot meet the
  // sphere.
  if (b > 0.0f || disc < 0.0f) return std::nullopt;
  const float t = -b - std::sqrt(disc);
  if (t > max_distance) return std::nullopt;
  return ShapeHit{t, glm::normalize(oc + dir * t)};
}

// Separation of two boxes by the separating-axis test: the three face axes of
// each and the nine edge-edge cross axes. Gives up as soon as one axis shows a
// gap larger than `within`.
std::optional<Separation> box_box(const Shape& a, const Shape& b, float within) {
  const glm::vec3 d = b.center - a.center;
  float r[3][3];
  float abs_r[3][3];
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      r[i][j] = glm::dot(a.axes[i], b.axes[j]);
      // The small addition widens the projected boxes a little, so rounding leans towards contact
      // and not towards a false gap.
      abs_r[i][j] = std::abs(r[i][j]) + kParallel;
    }
  }
  const glm::vec3 t(glm::dot(d, a.axes[0]), glm::dot(d, a.axes[1]), glm::dot(d, a.axes[2]));

  float best = -kInf;
  glm::vec3 best_axis(0.0f, 1.0f, 0.0f);
  float best_along = 0.0f;  // d along the best axis, for its sign
  // Returns false when this axis separates the boxes by more than `within`.
  auto consider = [&](float gap, const glm::vec3& axis, float along, float bias) {
    if (gap > within) return false;
    // Keeps the largest gap, which for overlapping boxes is the shallowest way out: of -0.3 and
    // -0.1 it keeps -0.1. On a tie the earlier axis stays.
    if (gap > best + bias) {
      best = gap;
      best_axis = axis;
      best_along = along;
    }
    return true;
  };

  for (int i = 0; i < 3; ++i) {
    // Half the extent of b projected on this axis of a; the next loop does the same with the roles
    // swapped.
    const float rb = b.half[0] * abs_r[i][0] + b.half[1] * abs_r[i][1] + b.half[2] * abs_r[i][2];
    if (!consider(std::abs(t[i]) - a.half[i] - rb, a.axes[i], t[i], 0.0f)) return std::nullopt;
  }
  for (int j = 0; j < 3; ++j) {
    const float ra = a.half[0] * abs_r[0][j] + a.half[1] * abs_r[1][j] + a.half[2] * abs_r[2][j];
    const float along = glm::dot(d, b.axes[j]);
    if (!consider(std::abs(along) - ra - b.half[j], b.axes[j], along, 0.0f)) return std::nullopt;
  }
  for (int i = 0; i < 3; ++i) {
    const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      const glm::vec3 axis = glm::cross(a.axes[i], b.axes[j]);
      const float length = glm::length(axis);
      if (length < 1e-3f) continue;  // parallel edges: the face axes cover them
      // The edge's own axis is perpendicular to the cross product and adds nothing, so only the
      // other two half sizes count.
      const float ra = a.half[i1] * abs_r[i2][j] + a.half[i2] * abs_r[i1][j];
      const float rb = b.half[j1] * abs_r[i][j2] + b.half[j2] * abs_r[i][j1];
      // d dotted with the cross product, written out from the terms already at hand.
      const float along = t[i2] * r[i1][j] - t[i1] * r[i2][j];
      // The cross product is not unit length; dividing makes the gap a real distance that can be
      // compared with the face axes.
      if (!consider((std::abs(along) - ra - rb) / length, axis / length, along, kEdgeBias)) return std::nullopt;
    }
  }
  // d runs from a to b but the normal must point from b to a, hence the flip for a positive
  // projection.
  return Separation{best_along > 0.0f ? -best_axis : best_axis, best};
}

// Normal from the box towards the sphere.
std::optional<Separation> sphere_box(const Shape& s, const Shape& box, float within) {
  const glm::vec3 local = glm::transpose(box.axes) * (s.center - box.center);
  const glm::vec3 clamped = glm::clamp(local, -box.half, box.half);
  // With the centre outside, the clamped point is the box's nearest point and the gap is exact.
  if (clamped != local) {
    const glm::vec3 diff = local - clamped;
    const float dist = glm::length(diff);
    const float gap = dist - s.radius;
    if (gap > within) return std::nullopt;
    return Separation{box.axes * (diff / dist), gap};
  }
  // Centre inside the box: leave through the nearest face.
  int axis = 0;
  float depth = kInf;
  for (int i = 0; i < 3; ++i) {
    const float to_face = box.half[i] - std::abs(local[i]);
    if (to_face < depth) {
      depth = to_face;
      axis = i;
    }
  }
  const float facing = local[axis] < 0.0f ? -1.0f : 1.0f;
  // The sphere must travel to the face and then its own radius: 0.2 from the face with radius 0.5
  // gives -0.7.
  return Separation{box.axes[axis] * facing, -depth - s.radius};
}

std::optional<Separation> sphere_sphere(const Shape& a, const Shape& b, float within) {
  const glm::vec3 d = a.center - b.center;
  const float dist = glm::length(d);
  const float gap = dist - a.radius - b.radius;
  if (gap > within) return std::nullopt;
  // Coinciding centres have no direction between them, so up is used instead of dividing by zero.
  const glm::vec3 normal = dist > 1e-6f ? d / dist : glm::vec3(0.0f, 1.0f, 0.0f);
  return Separation{normal, gap};
}

}  // namespace

Bounds Shape::bounds() const {
  if (kind == Kind::Sphere) return {center - glm::vec3(radius), center + glm::vec3(radius)};
  // Each axis adds its absolute share to every world direction: a box of half size 1 turned 45
  // degrees about z reaches 1.414 in x and y.
  const glm::vec3 extent = glm::abs(axes[0]) * half.x + glm::abs(axes[1]) * half.y + glm::abs(axes[2]) * half.z;
  return {center - extent, center + extent};
}

std::optional<ShapeHit> ray_shape(const Shape& shape, const glm::vec3& origin, const glm::vec3& direction,
                                  float max_distance) {
  return shape.kind == Shape::Kind::Box ? ray_box(shape, origin, direction, max_distance)
                                        : ray_sphere(shape, origin, direction, max_distance);
}

std::optional<Separation> separation(const Shape& a, const Shape& b, float within) {
  const bool a_box = a.kind == Shape::Kind::Box;
  const bool b_box = b.kind == Shape::Kind::Box;
  if (a_box && b_box) return box_box(a, b, within);
  if (!a_box && !b_box) return sphere_sphere(a, b, within);
  if (!a_box) return sphere_box(a, b, within);
  auto s = sphere_box(b, a, within);
  if (s) s->normal = -s->normal;
  return s;
}

}  // namespace engine
