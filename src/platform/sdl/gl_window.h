// An SDL window with an OpenGL ES 3.0 context, for the game's window, the
// render tests and the benchmarks. With no display, SDL's offscreen driver
// (EGL on Mesa) still gives a context whose renderer draws offscreen.
#pragma once

#include <SDL2/SDL.h>

#include <glm/vec2.hpp>
#include <string>

namespace engine {

class GlWindow {
 public:
  GlWindow() = default;
  ~GlWindow();
  GlWindow(const GlWindow&) = delete;
  GlWindow& operator=(const GlWindow&) = delete;

  // Starts SDL video and makes the window and context; false (see error())
  // when either cannot be made. offscreen_without_display picks the offscreen
  // driver when there is no display and none is chosen through SDL_VIDEODRIVER.
  bool open(const std::string& title, glm::ivec2 size, Uint32 window_flags, bool offscreen_without_display);
  SDL_Window* window() const { return window_; }
  const std::string& error() const { return error_; }

 private:
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  bool sdl_started_ = false;
  std::string error_;
};

}  // namespace engine
