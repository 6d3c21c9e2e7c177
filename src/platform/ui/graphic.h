// Screen UI graphics: images with a sprite and colour, text labels, and
// buttons that call an operation bound by name when tapped.
#pragma once

#include <glm/vec4.hpp>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/value.h"
#include "platform/render/material.h"

namespace engine {

class GameObject;

// Anything drawn on the canvas; raycast_target makes it count for pointer hits.
class Graphic : public Component {
 public:
  glm::vec4 color{1.0f};
  float brighten = 0.0f;  // 0..1: drawn that much nearer white (a control under the mouse)
  bool raycast_target = true;
  std::shared_ptr<Material> material;  // optional; effects replace it (blur panel)
};

class Image : public Graphic {
 public:
  Image() = default;
  explicit Image(glm::vec4 c, std::string sprite_path = {}) : sprite(std::move(sprite_path)) { color = c; }
  std::string sprite;  // path in the sprite registry; empty: a plain rectangle
  float corner_radius = 0.0f;  // canvas units; rounded panels and buttons
};

class Text : public Graphic {
 public:
  enum class Align { Left, Center, Right };
  Text() { raycast_target = false; }
  explicit Text(std::string t, float size = 40.0f, glm::vec4 c = glm::vec4(1.0f)) : Text() {
    text = std::move(t);
    font_size = size;
    color = c;
  }
  std::string text;
  float font_size = 40.0f;  // canvas units, height of a line
  Align align = Align::Center;
  bool bold = false;
};

// A tap (press and release over the button) calls each bound operation.
class Button : public Component {
 public:
  struct Binding {
    Ref<GameObject> target;
    std::string operation;
    Value argument;
  };
  bool interactable = true;
  // Enter and Space press it as a tap would, while it is the topmost element
  // at its centre: the control a player presses next (START, NEXT, ...).
  bool confirm_key = false;
  std::vector<Binding> on_click;

  Button& bind_click(GameObject& target, std::string operation, Value argument = {});
  void click();  // what a tap does
};

}  // namespace engine
