/*
 * Brings up SDL video, then a window, then its context, noting each success in a member so that
 * the destructor undoes, in reverse, only what open() achieved, even after a failure halfway.
 */
#include "platform/sdl/gl_window.h"

#include <cstdlib>

namespace engine {
namespace {

// A variable set to an empty string counts as unset.
bool has_display() {
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (wayland && *wayland);
}

}  // namespace

GlWindow::~GlWindow() {
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  if (sdl_started_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool GlWindow::open(const std::string& title, glm::ivec2 size, Uint32 window_flags, bool offscreen_without_display) {
  if (offscreen_without_display && !has_display() && !std::getenv("SDL_VIDEODRIVER")) {
    // SDL reads this hint while video starts, so it must be set before SDL_InitSubSystem.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error_ = std::string("no video: ") + SDL_GetError();
    return false;
  }
  sdl_started_ = true;
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x, size.y,
                             window_flags | SDL_WINDOW_OPENGL);
  if (window_) context_ = SDL_GL_CreateContext(window_);
  // A failed window leaves context_ null as well, so one test catches both failures.
  if (!context_) {
    error_ = std::string("no OpenGL ES 3 context: ") + SDL_GetError();
    return false;
  }
  return true;
}

}  // namespace engine
