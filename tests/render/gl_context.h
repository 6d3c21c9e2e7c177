// A GL context for render tests with no display: SDL's offscreen driver
// (EGL on Mesa's software rasteriser) unless a display is there, one per test
// process, and a renderer drawing into its own offscreen image.
#pragma once

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "platform/core/engine.h"
#include "platform/gl/renderer.h"

namespace render_test {

class GlContext {
 public:
  static GlContext& get() {
    static GlContext context;
    return context;
  }
  bool ok() const { return context_ != nullptr && renderer_ready_; }
  engine::gl::Renderer& renderer() { return *renderer_; }

  // Steps nothing: draws the engine as it is now at its screen size.
  engine::gl::Pixels draw(engine::Engine& e) {
    renderer_->render(e, e.screen_size());
    return renderer_->read_pixels();
  }

 private:
  GlContext() {
    if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    window_ = SDL_CreateWindow("render test", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window_) return;
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) return;
    renderer_ = std::make_unique<engine::gl::Renderer>();
    renderer_ready_ = renderer_->init();
    renderer_->set_offscreen(true);
  }
  ~GlContext() {
    renderer_.reset();
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
  }

  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  std::unique_ptr<engine::gl::Renderer> renderer_;
  bool renderer_ready_ = false;
};

// Every render test starts with a context, or fails saying why.
class RenderTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(GlContext::get().ok()) << "no OpenGL ES 3 context: " << SDL_GetError(); }
  engine::gl::Pixels draw(engine::Engine& e) { return GlContext::get().draw(e); }
  engine::gl::Renderer& renderer() { return GlContext::get().renderer(); }
};

}  // namespace render_test
