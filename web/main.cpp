// The web version's entry point: the game on the browser's canvas, its store
// on localStorage, its log in the browser console, and the JSON line driver
// reachable from the page as window.bankday.driver(line). The random source
// is seeded from the clock, so every page load deals afresh, unless the
// address asks for one seed (?seed=N). With ?autoplay the bots play the
// level list through once (&speed=N: N fixed steps per animation frame).
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "app/autoplay.h"
#include "app/driver.h"
#include "app/game_setup.h"
#include "app/recording.h"
#include "platform/base/log.h"
#include "platform/core/engine.h"
#include "platform/web/browser.h"
#include "platform/web/web_store.h"

extern "C" {
void bankday_web_console(int level, const char* text);
char* bankday_web_url_param(const char* name);
}

namespace {

constexpr float kAutoplayStep = 1.0f / 60.0f;  // the fixed step of headless autoplay

// The page address's ?NAME=N: a non-negative integer, or nothing (absent or
// not a number, which is said in the console with `otherwise`).
std::optional<uint64_t> number_from_address(const char* name, const char* otherwise) {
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

bool flag_in_address(const char* name) {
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

struct WebGame {
  explicit WebGame(uint64_t seed) : seed(seed), engine([seed] {
      engine::EngineConfig config;
      config.seed = seed;
      config.store = std::make_unique<engine::web::WebStore>("bankday:");
      // Not under "bankday:": saving progress replaces every key there.
      config.settings = std::make_unique<engine::web::WebStore>("bankday-settings:");
      return config;
    }()) {}
  uint64_t seed;
  engine::Engine engine;
  bankday::Driver driver{engine};
  // Every run is recorded from its first frame: window.bankday.recording()
  // gives the text a native `bankday --replay` plays back.
  std::unique_ptr<bankday::Recorder> recorder;
  // ?autoplay: the bots play the level list through once, as `bankday
  // --autoplay` does natively, at the fixed frame step; then the page plays on
  // by hand. &speed=N runs N steps per animation frame.
  std::unique_ptr<bankday::Autoplay> autoplay;
  int autoplay_speed = 1;
};

WebGame* g_game = nullptr;

}  // namespace

// window.bankday.driver(line): one JSON command in, one JSON reply out.
extern "C" EMSCRIPTEN_KEEPALIVE const char* bankday_driver(const char* line) {
  static std::string reply;
  reply = g_game ? g_game->driver.handle(line) : R"({"ok":false,"error":"the game is not running"})";
  return reply.c_str();
}

// window.bankday.recording(): the recording of this run so far.
extern "C" EMSCRIPTEN_KEEPALIVE const char* bankday_recording() {
  static std::string text;
  text = g_game && g_game->recorder ? g_game->recorder->text() : std::string();
  return text.c_str();
}

// window.bankday.sceneHash(): the store and scene hash a replay ends with.
extern "C" EMSCRIPTEN_KEEPALIVE const char* bankday_scene_hash() {
  static std::string text;
  text = g_game ? bankday::run_summary(g_game->engine) : std::string();
  return text.c_str();
}

int main() {
  // The console is the web version's stderr; stderr itself would show every
  // line as an error.
  engine::Log::set_echo_to_stderr(false);
  engine::Log::set_mirror([](const engine::LogLine& line) {
    bankday_web_console(line.level == engine::LogLevel::Warning ? 1 : 0, line.text.c_str());
  });

  const uint64_t seed = choose_seed();
  engine::Log::info(engine::format("Random seed {0} (add ?seed={0} to the address to deal the same again)", seed));
  static WebGame game(seed);
  g_game = &game;
  bankday::setup_game(game.engine);
  game.recorder = std::make_unique<bankday::Recorder>(game.engine, game.seed);
  game.engine.load_scene_now(0);
  game.recorder->set_start_scene(game.engine.active_scene_name());
  if (flag_in_address("autoplay")) {
    game.autoplay = std::make_unique<bankday::Autoplay>(game.engine);
    const uint64_t speed = number_from_address("speed", "playing at speed 1").value_or(1);
    game.autoplay_speed = static_cast<int>(std::clamp<uint64_t>(speed, 1, 64));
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
    }
  });
  return 0;
}
