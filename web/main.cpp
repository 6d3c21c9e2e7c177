// The web version's entry point: the game on the browser's canvas, its store
// on localStorage, its log in the browser console, and the JSON line driver
// reachable from the page as window.bankday.driver(line).
#include <emscripten/emscripten.h>

#include <memory>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/web/browser.h"
#include "platform/web/web_store.h"

#ifdef BANKDAY_WEB_HAS_GAME
#include "app/driver.h"
#include "app/game_setup.h"
#endif

extern "C" void bankday_web_console(int level, const char* text);

namespace {

struct WebGame {
  WebGame() : engine([] {
      engine::EngineConfig config;
      config.store = std::make_unique<engine::web::WebStore>("bankday:");
      return config;
    }()) {}
  engine::Engine engine;
#ifdef BANKDAY_WEB_HAS_GAME
  bankday::Driver driver{engine};
#endif
};

WebGame* g_game = nullptr;

}  // namespace

// window.bankday.driver(line): one JSON command in, one JSON reply out.
extern "C" EMSCRIPTEN_KEEPALIVE const char* bankday_driver(const char* line) {
  static std::string reply;
#ifdef BANKDAY_WEB_HAS_GAME
  reply = g_game ? g_game->driver.handle(line) : R"({"ok":false,"error":"the game is not running"})";
#else
  (void)line;
  reply = R"({"ok":false,"error":"no driver in this build"})";
#endif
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
#ifdef BANKDAY_WEB_HAS_GAME
  bankday::setup_game(game.engine);
  game.engine.load_scene_now(0);
#endif
  engine::web::run_browser(game.engine, [](float dt) { g_game->engine.step(dt); });
  return 0;
}
