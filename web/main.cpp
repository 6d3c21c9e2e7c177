// The web version's entry point: the game on the browser's canvas, its store
// on localStorage, its log in the browser console, and the JSON line driver
// reachable from the page as window.bankday.driver(line).
#include <emscripten/emscripten.h>

#include <memory>
#include <string>

#include "app/driver.h"
#include "app/game_setup.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/web/browser.h"
#include "platform/web/web_store.h"

extern "C" void bankday_web_console(int level, const char* text);

namespace {

struct WebGame {
  WebGame() : engine([] {
      engine::EngineConfig config;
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

  static WebGame game;
  g_game = &game;
  bankday::setup_game(game.engine);
  game.engine.load_scene_now(0);
  engine::web::run_browser(game.engine, [](float dt) { g_game->engine.step(dt); });
  return 0;
}
