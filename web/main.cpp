// The web version's entry point: the game on the browser's canvas, its store
// on localStorage, its log in the browser console. The random source is
// seeded from the clock, so every page load deals afresh, unless the address
// asks for one seed (?seed=N).
// It is built twice. The player's build (bankday.wasm) is only the game. The
// tools build (bankday-tools.wasm, BANKDAY_WEB_TOOLS=1), which the page loads
// for ?autoplay, ?replay, ?debug and ?driver, adds what only tests and bug
// reports use: the JSON line driver (window.bankday.driver(line)), the
// recording of every run, the bots and the replay. Both have their levels'
// code in a part of its own, which the page fetches after the first frame
// (for ?replay before the game starts, so that it plays as recorded). With ?autoplay the bots
// play the level list through once (&speed=N: N fixed steps per animation
// frame; &clumsy: as a hurried first-timer, the hand drawn from the page's
// seed). With ?replay the page plays back the recording
// window.bankday.replay(text) left in sessionStorage, on in-memory stores, at
// the recorded screen size and pace (&speed=N: N recorded frames per
// animation frame), and ends with the store and scene hash a native
// `bankday --replay` prints.
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/game_setup.h"
#if BANKDAY_WEB_TOOLS
#include "app/autoplay.h"
#include "app/driver.h"
#include "app/recording.h"
#endif
#include "platform/base/log.h"
#include "platform/core/engine.h"
#include "platform/gl/font_picture.h"
#include "platform/web/browser.h"
#include "platform/web/web_store.h"

extern "C" {
void bankday_web_console(int level, const char* text);
char* bankday_web_url_param(const char* name);
int bankday_web_url_param_count(const char* name);
char* bankday_web_replay_text();
void bankday_web_replay_over(int frames);
}

// The page has the levels' code and the rest of the glyph atlas in (it
// fetches both after the first frame).
EM_JS(int, bankday_web_levels_in, (), { return Module['levelsIn'] ? 1 : 0; });
// A level waits for it: the page shows the download's progress meanwhile.
EM_JS(void, bankday_web_levels_awaited, (), {
  if (Module['onLevelsAwaited']) Module['onLevelsAwaited']();
});
// The rest of the glyph atlas, which the page fetched beside the levels'
// code (Module.atlasRest): its size, and its bytes copied out (the page's
// copy let go).
EM_JS(int, bankday_web_atlas_rest_size, (), { return Module['atlasRest'] ? Module['atlasRest'].length : 0; });
EM_JS(void, bankday_web_atlas_rest_copy, (unsigned char* to), {
  HEAPU8.set(Module['atlasRest'], to);
  Module['atlasRest'] = null;
});

namespace {

[[maybe_unused]] constexpr float kAutoplayStep = 1.0f / 60.0f;  // the fixed step of headless autoplay

// The page address's ?NAME=N: a non-negative integer, or nothing (absent or
// not a number, which is said in the console with `otherwise`).
std::optional<uint64_t> number_from_address(const char* name, const char* otherwise) {
  if (const int given = bankday_web_url_param_count(name); given > 1) {
    engine::Log::warning(engine::format("?{0} is given {1} times; {2}", name, given, otherwise));
    return std::nullopt;
  }
  char* text = bankday_web_url_param(name);
  if (!text) return std::nullopt;
  const std::string given = text;
  std::free(text);
  uint64_t number = 0;
  const auto [end, error] = std::from_chars(given.data(), given.data() + given.size(), number);
  if (given.empty() || error != std::errc() || end != given.data() + given.size()) {
    engine::Log::warning("?" + std::string(name) + "=" + given + " is not a non-negative integer; " + otherwise);
    return std::nullopt;
  }
  return number;
}

[[maybe_unused]] bool flag_in_address(const char* name) {
  char* text = bankday_web_url_param(name);
  const bool present = text != nullptr;
  std::free(text);
  return present;
}

std::optional<uint64_t> seed_from_address() { return number_from_address("seed", "seeding from the clock"); }

uint64_t choose_seed() {
  if (const std::optional<uint64_t> seed = seed_from_address()) return *seed;
  return static_cast<uint64_t>(emscripten_date_now());
}

// The player's own game: progress and settings in localStorage.
engine::EngineConfig player_config(uint64_t seed) {
  engine::EngineConfig config;
  config.seed = seed;
  auto progress = std::make_unique<engine::web::WebStore>("bankday:");
  progress->claim();  // the newest tab is the one that saves
  config.store = std::move(progress);
  // Not under "bankday:": saving progress replaces every key there.
  config.settings = std::make_unique<engine::web::WebStore>("bankday-settings:");
  return config;
}

struct WebGame {
  WebGame(uint64_t seed, engine::EngineConfig config) : seed(seed), engine(std::move(config)) {}
  uint64_t seed;
  engine::Engine engine;
#if BANKDAY_WEB_TOOLS
  bankday::Driver driver{engine};
  // Every run is recorded from its first frame: window.bankday.recording()
  // gives the text a native `bankday --replay` plays back.
  std::unique_ptr<bankday::Recorder> recorder;
  // ?autoplay: the bots play the level list through once, as `bankday
  // --autoplay` does natively, at the fixed frame step; then the page plays on
  // by hand. &speed=N runs N steps per animation frame.
  std::unique_ptr<bankday::Autoplay> autoplay;
  int autoplay_speed = 1;
  // ?replay: the recording played back instead of the player's input.
  std::unique_ptr<bankday::Replay> replay;
  std::string replayed;  // its text
  int replay_speed = 1;
  float replay_lag = 0.0f;  // real seconds the replay is behind (speed 1)
#endif
};

WebGame* g_game = nullptr;

}  // namespace

#if BANKDAY_WEB_TOOLS
// window.bankday.driver(line): one JSON command in, one JSON reply out.
extern "C" EMSCRIPTEN_KEEPALIVE const char* bankday_driver(const char* line) {
  static std::string reply;
  reply = g_game ? g_game->driver.handle(line) : R"({"ok":false,"error":"the game is not running"})";
  return reply.c_str();
}

// window.bankday.recording(): the recording of this run so far, or the one
// being replayed.
extern "C" EMSCRIPTEN_KEEPALIVE const char* bankday_recording() {
  static std::string text;
  if (!g_game) text.clear();
  else text = g_game->recorder ? g_game->recorder->text() : g_game->replayed;
  return text.c_str();
}

// window.bankday.sceneHash(): the store and scene hash a replay ends with.
extern "C" EMSCRIPTEN_KEEPALIVE const char* bankday_scene_hash() {
  static std::string text;
  text = g_game ? bankday::run_summary(g_game->engine) : std::string();
  return text.c_str();
}

namespace {

int speed_from_address() {
  constexpr uint64_t kFastest = 64;
  const uint64_t speed = number_from_address("speed", "playing at speed 1").value_or(1);
  const uint64_t played = std::clamp<uint64_t>(speed, 1, kFastest);
  if (played != speed) {
    engine::Log::warning(engine::format("?speed={0} is not from 1 to {1}; playing at speed {2}", speed, kFastest, played));
  }
  return static_cast<int>(played);
}

// Said on the page instead of a game, and in the console.
void say_replay_failed(const std::string& text) {
  engine::Log::warning(text);
  engine::web::show_message(text.c_str());
}

// The replay is over: the page keeps its last frame on screen and the console
// gets the lines a native replay prints.
void finish_replay(WebGame& g) {
  const long long frames = g.engine.frame();
  g.replay.reset();
  engine::Log::info(engine::format("Replay over after {0} frames", frames));
  const std::string summary = bankday::run_summary(g.engine);
  for (size_t at = 0; at < summary.size();) {
    const size_t end = summary.find('\n', at);
    bankday_web_console(0, summary.substr(at, end - at).c_str());
    at = end == std::string::npos ? summary.size() : end + 1;
  }
  bankday_web_replay_over(static_cast<int>(frames));
}

// One animation frame of a replay: `speed` recorded frames, or at speed 1 as
// many as keep it at the recorded pace (a few at most, so a slow page lags
// behind instead of stalling).
void play_replay(WebGame& g, float dt) {
  constexpr int kMostPerFrame = 4;
  int steps = g.replay_speed;
  if (g.replay_speed == 1) {
    g.replay_lag = std::min(g.replay_lag + dt, kMostPerFrame * g.replay->frame_time());
    steps = kMostPerFrame;
  }
  for (int i = 0; i < steps && g.replay; ++i) {
    // Half a frame early rather than a whole one late.
    if (g.replay_speed == 1 && g.replay_lag < 0.5f * g.replay->frame_time()) break;
    const std::optional<float> step = g.replay->next(g.engine);
    if (!step) {
      finish_replay(g);
      break;
    }
    g.engine.step(*step);
    g.replay_lag -= *step;
  }
}

// ?replay: the game the recording left in sessionStorage was made on, or a
// message saying why there is none.
WebGame* start_replay() {
  char* stored = bankday_web_replay_text();
  if (!stored) {
    say_replay_failed("There is no recording to replay: window.bankday.replay(text) or the debug overlay's "
                      "\"replay a recording\" gives one.");
    return nullptr;
  }
  const std::string text = stored;
  std::free(stored);
  std::string error;
  std::optional<bankday::Recording> recording = bankday::parse_recording(text, error);
  if (!recording) {
    say_replay_failed("This recording cannot be replayed: " + error);
    return nullptr;
  }
  bankday::warn_if_other_build(*recording);
  // The recording brings the stores it started from; the player's stay untouched.
  engine::EngineConfig config;
  config.seed = recording->seed;
  config.screen_size = recording->screen;
  static WebGame game(recording->seed, std::move(config));
  bankday::setup_game(game.engine);
  game.replay = std::make_unique<bankday::Replay>(std::move(*recording));
  if (!game.replay->start(game.engine)) {
    say_replay_failed("This recording cannot be replayed: its start scene '" +
                      bankday::shortened(game.replay->recording().scene) + "' is not a scene.");
    return nullptr;
  }
  game.replayed = text;
  game.replay_speed = speed_from_address();
  const bankday::Recording& r = game.replay->recording();
  engine::Log::info(engine::format("Replaying {0} frames from seed {1} at {2}x{3}", r.end_frame, r.seed, r.screen.x,
                                   r.screen.y));
  return &game;
}

}  // namespace

#endif  // BANKDAY_WEB_TOOLS

// The page has fetched the rest of the glyph atlas (the wasm has only the
// boot scene's glyphs): 1 once it is in the picture the renderer draws from,
// 0 when it is not this build's. The page lets levels load only after this.
extern "C" EMSCRIPTEN_KEEPALIVE int bankday_web_atlas_rest_in() {
  std::vector<unsigned char> rest(static_cast<size_t>(std::max(0, bankday_web_atlas_rest_size())));
  if (!rest.empty()) bankday_web_atlas_rest_copy(rest.data());
  if (engine::gl::atlas_picture().add_rest(rest)) return 1;
  engine::Log::warning("The rest of the glyph atlas is not this build's: it does not decode");
  return 0;
}

int main() {
  // The console is the web version's stderr; stderr itself would show every
  // line as an error.
  engine::Log::set_echo_to_stderr(false);
  engine::Log::set_mirror([](const engine::LogLine& line) {
    bankday_web_console(line.level == engine::LogLevel::Warning ? 1 : 0, line.text.c_str());
  });

#if BANKDAY_WEB_TOOLS
  if (flag_in_address("replay")) {
    g_game = start_replay();
    if (!g_game) return 0;
    engine::web::run_browser(
        g_game->engine, [](float dt) {
          if (g_game->replay) play_replay(*g_game, dt);
        },
        engine::web::BrowserMode::Watch);
    return 0;
  }
#endif

  const uint64_t seed = choose_seed();
  engine::Log::info(engine::format("Random seed {0} (add ?seed={0} to the address to deal the same again)", seed));
  static WebGame game(seed, player_config(seed));
  g_game = &game;
#if BANKDAY_WEB_TOOLS
  bankday::setup_game(game.engine);
#else
  bankday::setup_levels(game.engine);  // a player reaches no extra scene
#endif
  // The levels' code comes after the first frame (bankday.deferred.wasm),
  // and so do the glyphs the boot scene does not draw (bankday.atlas): a
  // level asked for sooner waits, the boot scene playing on.
  const std::string boot = game.engine.build_list().front().name;
  game.engine.hold_loads_until([boot](const engine::SceneDef& scene) {
    if (scene.name == boot || bankday_web_levels_in()) return true;
    bankday_web_levels_awaited();
#if BANKDAY_WEB_TOOLS
    if (g_game->recorder) g_game->recorder->held(scene.name);  // a replay waits there too
#endif
    return false;
  });
#if BANKDAY_WEB_TOOLS
  game.recorder = std::make_unique<bankday::Recorder>(game.engine, game.seed);
  game.engine.load_scene_now(0);
  game.recorder->set_start_scene(game.engine.active_scene_name());
  if (flag_in_address("autoplay")) {
    game.autoplay = std::make_unique<bankday::Autoplay>(game.engine);
    if (flag_in_address("clumsy")) game.autoplay->set_clumsy(game.seed);
    game.autoplay_speed = speed_from_address();
  }
  engine::web::run_browser(game.engine, [](float dt) {
    WebGame& g = *g_game;
    if (!g.autoplay) {
      g.recorder->step(dt);
      return;
    }
    for (int i = 0; i < g.autoplay_speed && g.autoplay; ++i) {
      if (!g.autoplay->tick()) {
        if (!g.autoplay->succeeded()) engine::Log::warning(g.autoplay->failure());
        g.autoplay.reset();
        break;
      }
      g.recorder->step(kAutoplayStep);
      if (g.engine.scene_load_pending()) break;  // waiting for the levels: one frame at a time, as a player
    }
  });
#else
  game.engine.load_scene_now(0);
  engine::web::run_browser(game.engine, [](float dt) { g_game->engine.step(dt); });
#endif
  return 0;
}
