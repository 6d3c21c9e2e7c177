// The web version's entry point: the game on the browser's canvas, its store
// on localStorage, its log in the browser console, and the JSON line driver
// reachable from the page as window.bankday.driver(line). The random source
// is seeded from the clock, so every page load deals afresh, unless the
// address asks for one seed (?seed=N).
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "app/driver.h"
#include "app/game_setup.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/web/browser.h"
#include "platform/web/web_store.h"

extern "C" {
void bankday_web_console(int level, const char* text);
char* bankday_web_url_param(const char* name);
}

namespace {

// The page address's ?seed=N: a non-negative integer, or nothing (absent or
// not a number, which is said in the console).
std::optional<uint64_t> seed_from_address() {
  char* text = bankday_web_url_param("seed");
  if (!text) return std::nullopt;
  const std::string given = text;
  std::free(text);
  uint64_t seed = 0;
  const auto [end, error] = std::from_chars(given.data(), given.data() + given.size(), seed);
  if (given.empty() || error != std::errc() || end != given.data() + given.size()) {
    engine::Log::warning("?seed=" + given + " is not a non-negative integer; seeding from the clock");
    return std::nullopt;
  }
  return seed;
}

uint64_t choose_seed() {
  if (const std::optional<uint64_t> seed = seed_from_address()) return *seed;
  return static_cast<uint64_t>(emscripten_date_now());
}

struct WebGame {
  explicit WebGame(uint64_t seed) : engine([seed] {
      engine::EngineConfig config;
      config.seed = seed;
      config.store = std::make_unique<engine::web::WebStore>("bankday:");
      // Not under "bankday:": saving progress replaces every key there.
      config.settings = std::make_unique<engine::web::WebStore>("bankday-settings:");
      return config;
    }()) {}
  engine::Engine engine;
  bankday::Driver driver{engine};
};

WebGame* g_game = nullptr;

}  // namespace

// window.bankday.driver(line): one JSON command in, one JSON reply out.
extern "C" EMSCRIPTEN_KEEPALIVE const char* bankday_driver(const char* line) {
  static std::string reply;
  reply = g_game ? g_game->driver.handle(line) : R"({"ok":false,"error":"the game is not running"})";
  return reply.c_str();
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
  game.engine.load_scene_now(0);
  engine::web::run_browser(game.engine, [](float dt) { g_game->engine.step(dt); });
  return 0;
}
