#include "platform/sdl/window.h"

#include <SDL2/SDL.h>

#include <cmath>
#include <optional>

#include "platform/base/log.h"
#include "platform/core/engine.h"
#include "platform/core/frame_clock.h"
#include "platform/core/frame_pacer.h"
#include "platform/gl/renderer.h"
#include "platform/input/pointer_router.h"
#include "platform/render/rest_when_still.h"
#include "platform/sdl/gl_window.h"
#include "platform/sdl/png.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/window_placement.h"

namespace engine {
namespace {

constexpr int kMouse = -1;  // the mouse's contact id; fingers use their SDL ids
constexpr int kRestingFrameMs = 16;  // a still frame's sleep: about one 60 Hz refresh

// Window coordinates to screen pixels (the drawable may be larger on high-DPI screens).
glm::vec2 window_to_screen(SDL_Window* window, const Engine& engine) {
  int w = 0, h = 0;
  SDL_GetWindowSize(window, &w, &h);
  if (w <= 0 || h <= 0) return glm::vec2(1.0f);
  return glm::vec2(engine.screen_size()) / glm::vec2(w, h);
}

// The game key an SDL key stands for, or none.
std::optional<KeyCode> game_key(SDL_Keycode key) {
  if (key >= SDLK_0 && key <= SDLK_9) return digit_key(static_cast<int>(key - SDLK_0));
  if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return digit_key(static_cast<int>(key - SDLK_KP_1) + 1);
  switch (key) {
    case SDLK_KP_0: return KeyCode::D0;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return KeyCode::Enter;
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_LEFT: return KeyCode::Left;
    case SDLK_RIGHT: return KeyCode::Right;
    case SDLK_UP: return KeyCode::Up;
    case SDLK_DOWN: return KeyCode::Down;
    default: return std::nullopt;
  }
}

// A key: the window's own (F11 and Alt+Enter toggle full screen, Escape
// leaves it) or one for the game. A held key repeats only the arrows.
void handle_key(const SDL_KeyboardEvent& key, Engine& engine, bool game_input) {
  const SDL_Keycode code = key.keysym.sym;
  const bool alt = (key.keysym.mod & KMOD_ALT) != 0;
  Display& display = engine.display();
  if (code == SDLK_F11 || (alt && (code == SDLK_RETURN || code == SDLK_KP_ENTER))) {
    if (!key.repeat) display.set_full_screen(!display.full_screen());
    return;
  }
  if (code == SDLK_ESCAPE) {
    if (display.full_screen()) display.set_full_screen(false);
    return;
  }
  if (!game_input || (key.keysym.mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI))) return;
  const std::optional<KeyCode> game = game_key(code);
  if (!game) return;
  const bool arrow = *game == KeyCode::Left || *game == KeyCode::Right || *game == KeyCode::Up || *game == KeyCode::Down;
  if (key.repeat && !arrow) return;
  engine.keyboard().push(*game);
}

// One event into the pointer; false when the window is to close.
bool handle(const SDL_Event& event, SDL_Window* window, PointerRouter& router, bool& minimised,
            FrameClock& clock) {
  switch (event.type) {
    case SDL_QUIT:
      return false;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_MINIMIZED || event.window.event == SDL_WINDOWEVENT_HIDDEN) {
        minimised = true;
      } else if (event.window.event == SDL_WINDOWEVENT_RESTORED || event.window.event == SDL_WINDOWEVENT_SHOWN) {
        minimised = false;
        clock.restart();
      } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        router.cancel(kMouse);
      }
      return true;
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID) {
        router.down(kMouse, {event.button.x, event.button.y});
      }
      return true;
    case SDL_MOUSEBUTTONUP:
      if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID) {
        router.up(kMouse, {event.button.x, event.button.y});
      }
      return true;
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID) return true;
      if (router.following()) {
        router.move(kMouse, {event.motion.x, event.motion.y});
      } else {
        router.hover({event.motion.x, event.motion.y});
      }
      return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Touch comes normalised to the window.
      int w = 0, h = 0;
      SDL_GetWindowSize(window, &w, &h);
      const glm::vec2 at{event.tfinger.x * static_cast<float>(w), event.tfinger.y * static_cast<float>(h)};
      const int finger = static_cast<int>(event.tfinger.fingerId & 0x7fffffff);
      if (event.type == SDL_FINGERDOWN) router.down(finger, at);
      if (event.type == SDL_FINGERMOTION) router.move(finger, at);
      if (event.type == SDL_FINGERUP) router.up(finger, at);
      return true;
    }
    default:
      return true;
  }
}

// The game's window on a desktop: full screen at the desktop's own
// resolution, or back to the window it was.
class SdlDisplay : public Display {
 public:
  explicit SdlDisplay(SDL_Window* window) : window_(window) {}
  bool can_switch() const override { return true; }
  bool full_screen() const override { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0; }
  void set_full_screen(bool on) override {
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
      Log::warning(std::string("Could not ") + (on ? "go full screen" : "leave full screen") + ": " + SDL_GetError());
    }
  }

 private:
  SDL_Window* window_;
};

MouseCursor shown_cursor = MouseCursor::Arrow;
long long frames_drawn = 0;  // by the window open now, or last

// SDL's system cursors, made once the window is open and freed with it.
class Cursors {
 public:
  Cursors() : arrow_(SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW)), hand_(SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND)) {}
  ~Cursors() {
    SDL_SetCursor(arrow_);
    shown_cursor = MouseCursor::Arrow;
    if (hand_) SDL_FreeCursor(hand_);
    if (arrow_) SDL_FreeCursor(arrow_);
  }
  Cursors(const Cursors&) = delete;
  Cursors& operator=(const Cursors&) = delete;
  void show(MouseCursor shape) {
    if (shape == shown_cursor) return;
    SDL_Cursor* cursor = shape == MouseCursor::Hand ? hand_ : arrow_;
    if (!cursor) return;
    SDL_SetCursor(cursor);
    shown_cursor = shape;
  }

 private:
  SDL_Cursor* arrow_;
  SDL_Cursor* hand_;
};

// Sizes and places the hidden window (see window_placement.h), then shows it.
void place_window(SDL_Window* window, const WindowOptions& options, const Store& settings) {
  SDL_SetWindowMinimumSize(window, WindowPlacement::kMinimum.x, WindowPlacement::kMinimum.y);
  WindowPlacement placement;
  placement.size = options.size;
  if (options.remember_placement) placement = WindowPlacement::load(settings).value_or(placement);
  int display = std::max(SDL_GetWindowDisplayIndex(window), 0);
  if (placement.position) {
    bool shown = false;
    for (int i = 0; i < SDL_GetNumVideoDisplays() && !shown; ++i) {
      SDL_Rect bounds{};
      if (SDL_GetDisplayBounds(i, &bounds) != 0) continue;
      shown = title_bar_on_display(*placement.position, placement.size, {bounds.x, bounds.y},
                                   {bounds.x + bounds.w, bounds.y + bounds.h});
      if (shown) display = i;
    }
    if (!shown) placement.position.reset();
  }
  SDL_Rect usable{0, 0, placement.size.x, placement.size.y};
  if (SDL_GetDisplayUsableBounds(display, &usable) != 0) SDL_GetDisplayBounds(display, &usable);
  placement.size = fit_window_size(placement.size, {usable.w, usable.h});
  SDL_SetWindowSize(window, placement.size.x, placement.size.y);
  if (placement.position) {
    SDL_SetWindowPosition(window, placement.position->x, placement.position->y);
  } else {
    SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED_DISPLAY(display), SDL_WINDOWPOS_CENTERED_DISPLAY(display));
  }
  SDL_ShowWindow(window);
  if (placement.full_screen) SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
}

// The window's place as it is now; its size and place in a window, kept
// from the last frame it had one when it is full screen now.
void note_placement(SDL_Window* window, WindowPlacement& placement) {
  const Uint32 flags = SDL_GetWindowFlags(window);
  placement.full_screen = (flags & SDL_WINDOW_FULLSCREEN) != 0;
  if (placement.full_screen || (flags & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED))) return;
  glm::ivec2 size, at;
  SDL_GetWindowSize(window, &size.x, &size.y);
  SDL_GetWindowPosition(window, &at.x, &at.y);
  placement.size = size;
  placement.position = at;
}

// The window's icon: the icon scene drawn small by a renderer of its own
// (the game's keeps nothing of another engine's objects).
void set_icon(SDL_Window* window, const std::function<void(Engine&)>& icon_scene) {
  constexpr int kSide = 64;
  Engine icon;
  icon.set_screen_size({kSide, kSide});
  icon_scene(icon);
  icon.step(1.0f / 60.0f);
  gl::Renderer renderer;
  if (!renderer.init()) return;
  renderer.set_offscreen(true);
  renderer.render(icon, {kSide, kSide});
  gl::Pixels pixels = renderer.read_pixels();
  if (pixels.width != kSide || pixels.height != kSide) return;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.rgba.data(), kSide, kSide, 32, kSide * 4,
                                                            SDL_PIXELFORMAT_RGBA32);
  if (!surface) return;
  SDL_SetWindowIcon(window, surface);
  SDL_FreeSurface(surface);
}

}  // namespace

int run_window(Engine& engine, const WindowOptions& options, const std::function<bool(float dt)>& tick) {
  const bool screenshot = !options.screenshot_path.empty();
  // One pointer: touches must not come back as mouse events too, nor the other way round.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  GlWindow gl_window;
  // With no display a screenshot still works: EGL without a window system.
  // Hidden until it is sized and placed.
  const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
  if (!gl_window.open(options.title, options.size, flags, screenshot)) {
    Log::warning("No window: " + gl_window.error());
    return -1;
  }
  SDL_Window* window = gl_window.window();
  frames_drawn = 0;
  SDL_GL_SetSwapInterval(screenshot || !options.vsync ? 0 : 1);

  gl::Renderer renderer;
  if (!renderer.init()) return -1;
  WindowPlacement placement;
  if (!screenshot) {
    place_window(window, options, engine.settings());
    note_placement(window, placement);
  }
  // A hidden window's pixels are not ours to read back: screenshots draw offscreen.
  renderer.set_offscreen(screenshot);

  // Sound for a game someone plays; a screenshot stays silent. The device
  // goes with the window.
  struct SoundScope {
    Engine& engine;
    ~SoundScope() { engine.audio().set_device(nullptr); }
  } sound{engine};
  if (!screenshot) {
    std::unique_ptr<AudioDevice> device = SdlAudioDevice::open();
    if (!device) device = std::make_unique<HeadlessAudioDevice>(HeadlessAudioDevice::NoDevice{});
    engine.audio().set_device(std::move(device));
  }
  // Likewise the choice of full screen: a screenshot's hidden window has none.
  struct DisplayScope {
    Engine& engine;
    ~DisplayScope() { engine.set_display(nullptr); }
  } display{engine};
  if (!screenshot) engine.set_display(std::make_unique<SdlDisplay>(window));

  PointerRouter router(engine.pointer());
  Cursors cursors;
  FrameClock clock;
  RestWhenStill rest;
  FramePacer pacer;
  auto seconds = [] {
    return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
  };
  auto refresh_rate = [&] {
    SDL_DisplayMode mode{};
    const bool known = SDL_GetWindowDisplayMode(window, &mode) == 0 && mode.refresh_rate > 0;
    pacer.set_rate(known ? mode.refresh_rate : 0.0);
  };
  refresh_rate();
  bool icon_set = false;
  bool minimised = false;
  long long frames = 0;
  int status = 0;
  bool pictured = false;
  for (bool running = true; running;) {
    SDL_Event event;
    if (minimised && !screenshot) {
      // Nothing to show: sleep until something happens, then start the clock afresh.
      if (SDL_WaitEvent(&event)) running = handle(event, window, router, minimised, clock);
      pacer.restart();
      continue;
    }
    // A game played in real time is paced; a fixed-step run (the bots, tests) runs as fast as it can.
    if (!screenshot && options.fixed_dt <= 0.0f) {
      if (const double wait = pacer.wait_before(seconds()); wait > 0.0) {
        SDL_Delay(static_cast<Uint32>(std::lround(wait * 1000.0)));
      }
      pacer.started(seconds());
    }
    glm::ivec2 drawable = options.size;
    if (!screenshot) SDL_GL_GetDrawableSize(window, &drawable.x, &drawable.y);
    engine.set_screen_size(drawable);
    router.set_scale(screenshot ? glm::vec2(1.0f) : window_to_screen(window, engine));
    // Drawable pixels per window point is the pixel ratio; SDL 2 knows no
    // safe area, so there is none.
    if (!screenshot) {
      ScreenTraits traits = engine.screen_traits();
      traits.pixel_ratio = window_to_screen(window, engine).y;
      engine.set_screen_traits(traits);
    }
    while (running && SDL_PollEvent(&event)) {
      const bool pointer_event = event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP ||
                                 event.type == SDL_MOUSEMOTION || event.type == SDL_FINGERDOWN ||
                                 event.type == SDL_FINGERMOTION || event.type == SDL_FINGERUP;
      if (!options.input && pointer_event) continue;
      if (event.type == SDL_KEYDOWN) handle_key(event.key, engine, options.input);
      // The window's pixels were lost (uncovered, restored): draw them again.
      if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED) rest.wake();
      if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED) refresh_rate();
      running = handle(event, window, router, minimised, clock);
    }
    if (!running) break;

    const float dt = options.fixed_dt > 0.0f ? options.fixed_dt : clock.tick(seconds());
    if (!tick(dt)) break;
    // The cursor follows the mouse only; a finger leaves it as it was.
    if (!screenshot && engine.pointer().hovering()) {
      cursors.show(options.touchable && options.touchable() ? MouseCursor::Hand : MouseCursor::Arrow);
    }
    ++frames;
    if (screenshot) {
      renderer.render(engine, drawable);
      if (frames >= options.screenshot_frame) {
        status = write_png(options.screenshot_path, renderer.read_pixels()) ? 0 : 1;
        pictured = true;
        break;
      }
    } else if (rest.should_draw(engine, drawable)) {
      renderer.render(engine, drawable);
      SDL_GL_SwapWindow(window);
      ++frames_drawn;
      // After the first picture shows, so the icon never delays it.
      if (!icon_set && options.icon_scene) set_icon(window, options.icon_scene);
      icon_set = true;
    } else {
      // Nothing moved: no swap waits for the display, so sleep a frame's
      // time, or less when an event comes.
      SDL_WaitEventTimeout(nullptr, kRestingFrameMs);
    }
    if (!screenshot) note_placement(window, placement);
    if (options.max_frames >= 0 && frames >= options.max_frames) break;
  }
  if (!screenshot && options.remember_placement) placement.save(engine.settings());
  // A run that ended (the bots done, the window closed) before the frame asked
  // for has no picture to give: that is a failure, not a quiet success.
  if (screenshot && !pictured) {
    Log::warning(format("No screenshot: the run ended after frame {0}, before frame {1}", frames, options.screenshot_frame));
    status = 1;
  }
  return status;
}

MouseCursor window_cursor() { return shown_cursor; }

long long window_frames_drawn() { return frames_drawn; }

}  // namespace engine
