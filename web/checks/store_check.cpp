// A small program for the browser test of the localStorage store: the test
// page makes stores under a prefix of its choosing, changes and saves them,
// and so checks loading, saving and refusals against real browser storage.
#include <emscripten/emscripten.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/base/log.h"
#include "platform/web/web_store.h"

extern "C" void bankday_web_console(int level, const char* text);

namespace {

std::unique_ptr<engine::web::WebStore> g_store;

const char* values_json() {
  static std::string text;
  nlohmann::json values = nlohmann::json::object();
  if (g_store) {
    for (const auto& [key, value] : g_store->values()) {
      std::visit([&, k = key](const auto& v) { values[k] = v; }, value);
    }
  }
  text = values.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  return text.c_str();
}

}  // namespace

extern "C" {

// Makes a fresh store (reading localStorage) and returns its values as JSON.
EMSCRIPTEN_KEEPALIVE const char* check_open(const char* prefix) {
  g_store = std::make_unique<engine::web::WebStore>(prefix);
  return values_json();
}
EMSCRIPTEN_KEEPALIVE const char* check_values() { return values_json(); }
EMSCRIPTEN_KEEPALIVE void check_set_int(const char* key, int value) { g_store->set_int(key, value); }
EMSCRIPTEN_KEEPALIVE void check_set_string(const char* key, const char* value) { g_store->set_string(key, value); }
EMSCRIPTEN_KEEPALIVE void check_delete(const char* key) { g_store->delete_key(key); }
EMSCRIPTEN_KEEPALIVE int check_save() { return g_store->save() ? 1 : 0; }

}  // extern "C"

int main() {
  engine::Log::set_echo_to_stderr(false);
  engine::Log::set_mirror([](const engine::LogLine& line) {
    bankday_web_console(line.level == engine::LogLevel::Warning ? 1 : 0, line.text.c_str());
  });
  return 0;
}
