#include "platform/web/browser.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <memory>
#include <string>

#include "platform/base/log.h"
#include "platform/core/engine.h"
#include "platform/core/frame_clock.h"
#include "platform/gl/renderer.h"
#include "platform/input/pointer_router.h"
#include "platform/render/rest_when_still.h"
#include "platform/web/web_audio.h"
#include "platform/web/web_canvas.h"
#include "platform/web/web_display.h"

extern "C" {
void bankday_web_listen_pointer(const char* selector);
void bankday_web_listen_keys();
void bankday_web_show_message(const char* text);
void bankday_web_hide_message();
void bankday_web_first_frame();
void bankday_web_screen_traits(float* out);
void bankday_web_canvas_contain(const char* selector, int on);
}

namespace engine::web {
namespace {

struct BrowserLoop {
  BrowserLoop(Engine& e, Callback<void(float)> t, BrowserMode m)
      : engine(e), tick(std::move(t)), mode(m), router(e.pointer()) {}

  Engine& engine;
  Callback<void(float)> tick;
  BrowserMode mode;
  WebCanvas canvas;
  FrameClock clock;
  PointerRouter router;
  // Made on the context and dropped when the browser takes it away: a
  // restored context starts empty, so programs, buffers, textures and the
  // glyph atlas are all made again.
  std::unique_ptr<gl::Renderer> renderer;
  bool programs_left = true;  // for renderer->prepare_next()
  RestWhenStill rest;
  WebAudioDevice* audio = nullptr;  // its cues are made one a frame after the first frame
  bool first_frame_shown = false;
  bool waiting = false;  // for the context to come back, with the message shown
  bool stopped = false;  // the graphics could not be set up again: no more frames
  bool hidden = false;   // the tab is hidden: no steps until it shows again
  // Playing, the game turned its own screen (the clumsy autoplay does, mid-
  // level): the page keeps the game's shape, letterboxed, until the page's
  // own size changes. Without this the next frame would turn it straight back,
  // and a tap pressed before and lifted after would land on another layout.
  bool game_shaped = false;
  glm::ivec2 page_size{0};
};

constexpr const char* kGraphicsLost =
    "The browser took the game's graphics away for a moment. The game waits, just as you left it, until it gives "
    "them back.";

// A renderer made on the current context, or null (the context is gone again,
// or a program did not build).
std::unique_ptr<gl::Renderer> make_renderer() {
  auto renderer = std::make_unique<gl::Renderer>();
  if (!renderer->init()) return nullptr;
  return renderer;
}

// The phases bankday_web_listen_pointer (web_library.js) sends.
enum PagePointer { kDown = 0, kMove = 1, kUp = 2, kCancel = 3, kHover = 4 };

BrowserLoop* g_loop = nullptr;

void frame() {
  BrowserLoop& loop = *g_loop;
  if (loop.canvas.lost()) {
    // The game stands still while there is nothing to draw on. Deleting GL
    // objects of a lost context does nothing, so the renderer goes now.
    loop.renderer.reset();
    if (!loop.waiting) {
      loop.waiting = true;
      Log::warning("The WebGL context was lost; the game waits for it to come back");
      show_message(kGraphicsLost);
    }
    return;
  }
  if (!loop.renderer) {
    loop.renderer = make_renderer();
    if (!loop.renderer) {
      if (loop.canvas.lost()) return;  // gone again before it was set up
      loop.stopped = true;
      show_message("The game could not set up its graphics again. Reload the page to play on.");
      return;
    }
    if (loop.waiting) {
      loop.waiting = false;
      Log::info("The WebGL context is back; playing on");
      bankday_web_hide_message();
    }
    loop.programs_left = true;
    loop.clock.restart();  // no catching up on the time without graphics
    loop.rest.wake();      // a restored context shows nothing until drawn
  }
  if (loop.mode == BrowserMode::Play) {
    const glm::ivec2 fitting = loop.canvas.fitting_size();
    if (loop.game_shaped && fitting != loop.page_size) {
      loop.game_shaped = false;  // the player turned the phone: the page decides again
      bankday_web_canvas_contain(loop.canvas.selector().c_str(), 0);
    }
    loop.page_size = fitting;
    if (!loop.game_shaped) loop.engine.set_screen_size(loop.canvas.fit());
    loop.router.set_scale(loop.canvas.scale());
    // The page's pixel ratio, its safe area in device pixels, reduced motion.
    float page[5] = {0, 0, 0, 0, 0};
    bankday_web_screen_traits(page);
    const glm::vec2 ratio = loop.canvas.scale();
    engine::ScreenTraits traits;
    traits.pixel_ratio = ratio.y > 0.0f ? ratio.y : 1.0f;
    traits.safe_insets = glm::vec4(page[0] * ratio.x, page[1] * ratio.y, page[2] * ratio.x, page[3] * ratio.y);
    traits.reduced_motion = page[4] != 0.0f;
    loop.engine.set_screen_traits(traits);
  }
  // The sounds and the programs the first frame did not draw are made after
  // it, one a frame, not before it.
  if (loop.first_frame_shown && loop.audio && !loop.audio->prepare_next()) loop.audio = nullptr;
  if (loop.first_frame_shown && loop.programs_left) loop.programs_left = loop.renderer->prepare_next();
  loop.tick(loop.clock.tick(emscripten_get_now() / 1000.0));
  if (loop.mode == BrowserMode::Play && !loop.game_shaped && loop.engine.screen_size() != loop.canvas.size()) {
    loop.game_shaped = true;
    bankday_web_canvas_contain(loop.canvas.selector().c_str(), 1);
  }
  // Watching, or the game shaping its screen, the step may have changed it.
  const glm::ivec2 size = loop.mode == BrowserMode::Play && !loop.game_shaped
                              ? loop.canvas.size()
                              : loop.canvas.set_size(loop.engine.screen_size());
  // Nothing moved: the page keeps showing the last picture. The first frame
  // is drawn whatever: its key, only there to compare the next frame with,
  // is left to that frame, off the first frame's path.
  if (!loop.first_frame_shown) {
    loop.rest.draw_unkeyed();
  } else if (!loop.rest.should_draw(loop.engine, size)) {
    return;
  }
  loop.renderer->render(loop.engine, size);
  if (!loop.first_frame_shown) {
    loop.first_frame_shown = true;
    bankday_web_first_frame();
  }
}

EM_BOOL on_visibility(int, const EmscriptenVisibilityChangeEvent* event, void*) {
  if (!g_loop || g_loop->stopped) return EM_FALSE;
  if (event->hidden) {
    // A hidden tab may never come back (phones discard it): keep the values.
    g_loop->engine.store().save();
    g_loop->hidden = true;
  } else {
    g_loop->hidden = false;
    g_loop->clock.restart();
    g_loop->rest.wake();
  }
  return EM_FALSE;
}

// Called at each of the display's refreshes (requestAnimationFrame); false
// ends the loop. emscripten's own main loop (emscripten_set_main_loop) would
// do no more here and brings about 3 KB of gzipped script with it.
EM_BOOL animation_frame(double, void*) {
  if (g_loop->stopped) return EM_FALSE;
  if (!g_loop->hidden) frame();
  return g_loop->stopped ? EM_FALSE : EM_TRUE;
}

}  // namespace

void show_message(const char* text) { bankday_web_show_message(text); }

bool run_browser(Engine& engine, Callback<void(float dt)> tick, BrowserMode mode) {
  // Lives as long as the page (the context's callbacks point into it).
  static std::unique_ptr<BrowserLoop> loop;
  loop = std::make_unique<BrowserLoop>(engine, std::move(tick), mode);
  if (!loop->canvas.create_context()) {
    show_message("This game needs WebGL2, which this browser does not offer. Try an up-to-date browser.");
    return false;
  }
  // A context lost this early (the page made it while the game downloaded)
  // gets its renderer once it is back.
  if (!loop->canvas.lost()) loop->renderer = make_renderer();
  if (!loop->renderer && !loop->canvas.lost()) {
    show_message("The game could not set up its graphics on this device. Try an up-to-date browser.");
    return false;
  }
  g_loop = loop.get();
  auto audio = std::make_unique<WebAudioDevice>();
  loop->audio = audio.get();
  engine.audio().set_device(std::move(audio));
  engine.set_display(std::make_unique<WebDisplay>(loop->canvas.selector()));
  // Watching still listens, so touches never scroll or zoom the page.
  bankday_web_listen_pointer(loop->canvas.selector().c_str());
  bankday_web_listen_keys();
  if (mode == BrowserMode::Watch) bankday_web_canvas_contain(loop->canvas.selector().c_str(), 1);
  emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, on_visibility);
  // The first frame now, not at the next display refresh: waiting for it
  // only held the picture back (half a refresh on average).
  frame();
  emscripten_request_animation_frame_loop(animation_frame, nullptr);
  return true;
}

}  // namespace engine::web

// Pointer events from the page, in CSS pixels from the canvas's top left.
extern "C" EMSCRIPTEN_KEEPALIVE void bankday_web_on_pointer(int phase, int contact, float x, float y) {
  using namespace engine::web;
  // A letterboxed screen of the game's own shape is not where the page's pointer maps.
  if (!g_loop || g_loop->mode != BrowserMode::Play || g_loop->game_shaped) return;
  engine::PointerRouter& router = g_loop->router;
  router.set_scale(g_loop->canvas.scale());
  const glm::vec2 at(x, y);
  switch (phase) {
    case kDown: router.down(contact, at); break;
    case kMove: router.move(contact, at); break;
    case kUp: router.up(contact, at); break;
    case kCancel: router.cancel(contact); break;
    case kHover: router.hover(at); break;
    default: break;
  }
}

// A key the game answers, as its engine::KeyCode; dropped while a replay plays.
extern "C" EMSCRIPTEN_KEEPALIVE void bankday_web_on_key(int code) {
  using namespace engine::web;
  if (!g_loop || g_loop->mode != BrowserMode::Play) return;
  if (code < 0 || code > static_cast<int>(engine::KeyCode::D9)) return;
  g_loop->engine.keyboard().push(static_cast<engine::KeyCode>(code));
}

// What the pointer router passed on to the game, as JSON (window.bankday.input()).
extern "C" EMSCRIPTEN_KEEPALIVE const char* bankday_web_input_counts() {
  static std::string text;
  const engine::PointerRouter::Counts counts =
      engine::web::g_loop ? engine::web::g_loop->router.forwarded() : engine::PointerRouter::Counts{};
  text = engine::format("{\"downs\":{0},\"moves\":{1},\"ups\":{2}}", counts.downs, counts.moves, counts.ups);
  return text.c_str();
}

// The game's frame (steps so far), frames drawn and frames left undrawn
// because nothing moved, as JSON (window.bankday.frames()).
extern "C" EMSCRIPTEN_KEEPALIVE const char* bankday_web_frame_counts() {
  static std::string text;
  const engine::web::BrowserLoop* loop = engine::web::g_loop;
  const engine::RestWhenStill* rest = loop ? &loop->rest : nullptr;
  text = engine::format("{\"frame\":{0},\"drawn\":{1},\"rested\":{2},\"scene\":\"{3}\"}",
                        loop ? loop->engine.frame() : 0LL, rest ? rest->frames_drawn() : 0LL,
                        rest ? rest->frames_rested() : 0LL, loop ? loop->engine.active_scene_name() : std::string());
  return text.c_str();
}
