// A GL context for render tests with no display: SDL's offscreen driver
// (EGL on Mesa's software rasteriser) unless a display is there, one per test
// process, and a renderer drawing into its own offscreen image.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "platform/core/engine.h"
#include "platform/gl/renderer.h"
#include "platform/sdl/gl_window.h"

namespace render_test {

class GlContext {
 public:
  static GlContext& get() {
    static GlContext context;
    return context;
  }
  bool ok() const { return renderer_ready_; }
  const std::string& error() const { return window_.error(); }
  engine::gl::Renderer& renderer() { return *renderer_; }

  // Steps nothing: draws the engine as it is now at its screen size.
  engine::gl::Pixels draw(engine::Engine& e) {
    renderer_->render(e, e.screen_size());
    return renderer_->read_pixels();
  }

 private:
  GlContext() {
    if (!window_.open("render test", {16, 16}, SDL_WINDOW_HIDDEN, true)) return;
    renderer_ = std::make_unique<engine::gl::Renderer>();
    renderer_ready_ = renderer_->init();
    renderer_->set_offscreen(true);
  }

  engine::GlWindow window_;  // declared first: the renderer goes before its context
  std::unique_ptr<engine::gl::Renderer> renderer_;
  bool renderer_ready_ = false;
};

// Every render test starts with a context, or fails saying why.
class RenderTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(GlContext::get().ok()) << GlContext::get().error(); }
  engine::gl::Pixels draw(engine::Engine& e) { return GlContext::get().draw(e); }
  engine::gl::Renderer& renderer() { return GlContext::get().renderer(); }
};

}  // namespace render_test
