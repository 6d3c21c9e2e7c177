// Renderers the GL backend draws: primitive meshes with a material, sprites
// facing their transform's forward axis, and 3D text labels in the scene.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <string>

#include "platform/core/component.h"
#include "platform/render/material.h"

namespace engine {

// Unit-sized primitives centred on the origin: Box 1x1x1, Sphere diameter 1,
// Cylinder and Capsule 1 wide and 2 high (y), Plane 10x10 on xz facing up,
// Quad 1x1 on xy facing -z (towards a camera looking down +z).
enum class Mesh { Box, Sphere, Cylinder, Capsule, Plane, Quad };

class MeshRenderer : public Component {
 public:
  MeshRenderer() = default;
  MeshRenderer(Mesh m, std::shared_ptr<Material> mat) : mesh(m), material(std::move(mat)) {}
  Mesh mesh = Mesh::Box;
  std::shared_ptr<Material> material;
  bool cast_shadows = true;
  float brighten = 0.0f;  // 0..1: that much of its colour added as light (what the mouse is over)
};

class SpriteRenderer : public Component {
 public:
  std::string sprite;  // path in the sprite registry
  glm::vec4 color{1.0f};
  glm::vec2 size{1.0f, 1.0f};  // world units
};

// A text label in the 3D scene, drawn on the transform's xy plane facing -z.
class TextMesh : public Component {
 public:
  enum class Anchor { Center, Left, Right };
  TextMesh() = default;
  explicit TextMesh(std::string t, float height = 0.2f, glm::vec4 c = glm::vec4(0, 0, 0, 1))
      : text(std::move(t)), character_size(height), color(c) {}
  std::string text;
  float character_size = 0.2f;  // height of a line in world units
  glm::vec4 color{0.0f, 0.0f, 0.0f, 1.0f};
  Anchor anchor = Anchor::Center;
  bool bold = false;
};

}  // namespace engine
