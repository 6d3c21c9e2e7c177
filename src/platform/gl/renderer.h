// The OpenGL ES 3.0 / WebGL2 renderer: draws an Engine's scene as its cameras
// see it (in depth order, each with its camera effects), then the screen UI on
// top. Needs a current GL context for init() and every call after it.
//
//   engine::gl::Renderer renderer;
//   if (!renderer.init()) ...;               // programs, glyph atlas
//   renderer.render(engine, drawable_size);  // once per frame, after engine.step()
//   auto picture = renderer.read_pixels();   // e.g. for a screenshot, before the swap
//
// A camera whose clear colour has alpha 0 keeps what earlier cameras drew and
// clears only depth. A camera with enabled PostEffect components is drawn into
// an offscreen image and its effects are chained onto the screen.
#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <memory>
#include <vector>

#include "platform/gl/render_stats.h"

namespace engine {
class Engine;
}

namespace engine::gl {

struct Pixels {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // row 0 at the top
  // RGBA of one pixel (x right, y down); zeros outside.
  const uint8_t* at(int x, int y) const;
};

class Renderer {
 public:
  Renderer();
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // False (with a warning in the log) when a program the first frame needs
  // does not build.
  bool init();
  // Builds one of the programs the first frame does not need (each is
  // otherwise built when first drawn): call once a frame after the first
  // frame, until it returns false.
  bool prepare_next();
  // Draw into the renderer's own offscreen image instead of the default
  // framebuffer: pictures of any size whatever the window (tests, screenshots).
  void set_offscreen(bool offscreen);
  void render(Engine& engine, glm::ivec2 framebuffer_size);
  // The picture of the last render, top row first.
  Pixels read_pixels() const;
  const RenderStats& stats() const;  // of the last render

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine::gl
