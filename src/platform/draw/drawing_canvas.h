// A freehand drawing canvas on a flat surface in the scene: the object's
// local xy square from -0.5 to 0.5 (a Quad; scale the object to size it).
// Pointer positions are turned into rays from the main camera and painted as
// continuous lines into an RGBA sprite ("draw/<object path>" unless set), so
// a fast stroke leaves no gaps. A press that lands on the surface (and not on
// screen UI) starts painting and raises pen_down; the release after it
// raises pen_up. The canvas paints in its update(), after the frame's
// pointer-on-collider events, so check points crossed on the last frame of a
// stroke are seen before pen_up. It finds the surface itself and needs no
// collider; give it none, or it would hide the check points from the pointer.
#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/render/sprite.h"

namespace engine {

struct PenEventArgs : EventArgs {
  glm::vec2 screen{0.0f};  // pointer position, pixels
  glm::vec2 pixel{0.0f};   // where on the canvas texture (may lie outside on pen_up)
};

struct StrokePoint {
  glm::vec2 screen{0.0f};
  glm::vec3 world{0.0f};   // on the surface's plane
  glm::vec2 pixel{0.0f};   // texture pixels, origin top left
  bool on_canvas = false;  // inside the surface's square
};

class DrawingCanvas : public Component {
 public:
  DrawingCanvas();

  glm::ivec2 resolution{512, 256};  // texture pixels; read when the canvas wakes
  float brush_size = 8.0f;          // stroke thickness in texture pixels
  glm::vec4 ink_color{0.05f, 0.1f, 0.35f, 1.0f};
  glm::vec4 background{0.0f};       // transparent: the surface behind shows through
  std::string sprite_path;          // set before it wakes to choose the name

  Event<PenEventArgs> pen_down;
  Event<PenEventArgs> pen_up;

  void clear();  // back to the background; also the bound operation "Clear"
  bool painting() const { return painting_; }
  // Points of the stroke in progress, or of the last one, in order.
  const std::vector<StrokePoint>& stroke() const { return stroke_; }
  const Image8* image() const;
  const std::string& texture() const { return sprite_path; }

  // Where a screen point's ray from the main camera meets the surface's plane.
  // False when there is no camera or the ray runs parallel or away.
  bool project(glm::vec2 screen, StrokePoint& out) const;

 protected:
  void awake() override;
  void update() override;
  void on_disable() override;
  void on_destroy() override;

 private:
  void paint_path();
  void paint_to(Image8& image, glm::vec2 screen);

  bool painting_ = false;
  bool has_last_ = false;
  glm::vec2 last_pixel_{0.0f};
  std::vector<StrokePoint> stroke_;
};

}  // namespace engine
