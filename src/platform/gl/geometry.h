// Vertex data of the unit primitives (Box, Sphere, Cylinder, Capsule, Plane,
// Quad) as mesh_renderer.h sizes them. Plain CPU data: the renderer uploads
// it once. Every triangle is ordered so that (b - a) x (c - a) points out of
// the surface, which in the game's left-handed space is clockwise on screen.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "platform/render/mesh_renderer.h"

namespace engine::gl {

struct Vertex {
  glm::vec3 position;
  glm::vec3 normal;
  glm::vec2 uv;  // v = 0 at the top of a picture
};

struct MeshData {
  std::vector<Vertex> vertices;
  std::vector<uint16_t> indices;
};

MeshData build_mesh(Mesh mesh);

}  // namespace engine::gl
