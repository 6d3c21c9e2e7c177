// libFuzzer target: the driver's line handler on a running game. Every input
// is one command line (or several, split at newlines); every line gets exactly
// one reply, a JSON object on one line with "ok". The game lives on from input
// to input, as in a long driver session; a quit starts a fresh driver.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string_view>

#include "app/driver.h"
#include "app/game_setup.h"
#include "platform/base/log.h"
#include "platform/core/engine.h"

namespace {

void check(bool ok) {
  if (!ok) __builtin_trap();
}

struct Game {
  Game() {
    engine::Log::set_echo_to_stderr(false);
    bankday::setup_game(engine);
    engine.load_scene_now(0);
  }
  engine::Engine engine;
  std::unique_ptr<bankday::Driver> driver = std::make_unique<bankday::Driver>(engine);
};

// Never destroyed: at exit the game would outlive the class-wide registries
// its components leave on destruction.
Game& game() {
  static Game* g = new Game;
  return *g;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Game& g = game();
  std::string_view input(reinterpret_cast<const char*>(data), size);
  while (!input.empty()) {
    const size_t end = input.find('\n');
    const std::string_view line = input.substr(0, end);
    input = end == std::string_view::npos ? std::string_view() : input.substr(end + 1);
    const std::string reply = g.driver->handle(line);
    check(reply.find('\n') == std::string::npos);
    const nlohmann::json j = nlohmann::json::parse(reply, nullptr, false);
    check(j.is_object() && j.contains("ok") && j["ok"].is_boolean());
    check(j["ok"] == true || (j.contains("error") && j["error"].is_string()));
    check(reply.size() < 300 || j["ok"] == true);  // errors quote a short prefix only
    if (g.driver->quit_requested()) g.driver = std::make_unique<bankday::Driver>(g.engine);
  }
  return 0;
}
