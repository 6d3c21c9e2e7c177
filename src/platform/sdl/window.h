// The native window: an SDL2 window with an OpenGL ES 3 context, the frame
// loop around the game, mouse and touch into the engine's pointer, and PNG
// screenshots (also with no display, through SDL's offscreen EGL driver).
#pragma once

#include <functional>
#include <glm/vec2.hpp>
#include <string>

namespace engine {

class Engine;

struct WindowOptions {
  std::string title = "Bank Day";
  glm::ivec2 size{1280, 720};
  std::string screenshot_path;      // when set: render frame screenshot_frame into this PNG and quit
  long long screenshot_frame = 1;
  float fixed_dt = 0.0f;            // 0: real frame time, clamped (a stall must not fling objects)
  long long max_frames = -1;        // stop after so many frames (-1: until closed)
  bool input = true;                // false: mouse, touch and keys are not passed on (a replay plays)
  bool vsync = true;                // false: the swap never waits for the display (frames are paced anyway)
  // The player's own game: open at the size, place and full screen the last
  // launch left in engine.settings(), and keep them there on closing.
  bool remember_placement = false;
  // Builds the scene the window's icon is drawn from into a fresh engine; empty: no icon.
  std::function<void(Engine&)> icon_scene;
  // Whether a tap at the pointer would press something: the mouse's cursor
  // is a hand there. Asked only while the mouse hovers; empty: always an arrow.
  std::function<bool()> touchable;
};

// Opens the window and GL context (sized to fit the display, at least WindowPlacement::kMinimum); every frame polls events into engine.pointer() (mouse and the
// first touch finger, in window pixels scaled to engine.screen_size()) and the game's keys into
// engine.keyboard() (F11 and Alt+Enter toggle full screen, Escape leaves it), sets engine.set_screen_size()
// to the drawable size, calls tick(dt) (which steps the game; returning false quits), then draws;
// in real time (no fixed_dt) never more often than the display refreshes (or 60 Hz), vsync or not.
// Returns the process exit status, or -1 when no window/GL context can be made (the caller then
// runs headless).
int run_window(Engine& engine, const WindowOptions& options, const std::function<bool(float dt)>& tick);

// The mouse cursor the game's window shows now (the arrow when none is open).
enum class MouseCursor { Arrow, Hand };
MouseCursor window_cursor();

// The pictures the game's window has drawn and shown since it opened (the
// last one, once it is gone): a still screen draws none after the first.
long long window_frames_drawn();

}  // namespace engine
