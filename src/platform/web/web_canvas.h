// The page's canvas and its WebGL2 context: makes the context, keeps the
// drawing buffer at the canvas's size on screen times the device pixel ratio
// (so resizing, zooming and turning the phone stay sharp) or at a size the
// game chooses, and notices when the browser takes the context away and
// when it gives it back (whatever was made on it is gone then).
#pragma once

#include <glm/vec2.hpp>
#include <string>

namespace engine::web {

class WebCanvas {
 public:
  explicit WebCanvas(std::string selector = "#canvas") : selector_(std::move(selector)) {}

  // WebGL2, opaque, antialiased; false when the browser has no WebGL2.
  bool create_context();
  // The drawing buffer's size that fits the canvas's size on screen now.
  glm::ivec2 fitting_size() const;
  // Resizes the drawing buffer when the layout or the pixel ratio changed;
  // returns its size in pixels.
  glm::ivec2 fit();
  // Makes the drawing buffer `size` whatever the canvas's size on screen (the
  // page scales it); returns it.
  glm::ivec2 set_size(glm::ivec2 size);
  glm::ivec2 size() const { return size_; }
  // Drawing-buffer pixels per CSS pixel, per axis.
  glm::vec2 scale() const { return scale_; }
  // The context is lost now: drawing does nothing until the browser
  // restores it, after which every GL object must be made again.
  bool lost() const;
  const std::string& selector() const { return selector_; }

 private:
  std::string selector_;
  glm::ivec2 size_{0};
  glm::vec2 scale_{1.0f};
  bool lost_ = false;
  int context_ = 0;
};

}  // namespace engine::web
