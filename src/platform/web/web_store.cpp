#include "platform/web/web_store.h"

#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/base/log.h"

extern "C" {
char* bankday_web_storage_read(const char* prefix);
int bankday_web_storage_write(const char* prefix, const char* items);
void bankday_web_store_claim();
int bankday_web_store_owned(int look);
}

namespace engine::web {

using json = nlohmann::json;

WebStore::WebStore(std::string prefix) : prefix_(std::move(prefix)) {
  char* text = bankday_web_storage_read(prefix_.c_str());
  if (!text) {
    warn_once("the browser keeps no site data here");
    return;
  }
  const json items = json::parse(text, nullptr, false);
  std::free(text);
  if (!items.is_object()) return;
  bool garbled = false;
  for (const auto& [key, item] : items.items()) {
    const json value = item.is_string() ? json::parse(item.get<std::string>(), nullptr, false) : json();
    if (value.is_number_integer() && value >= std::numeric_limits<int>::min() &&
        value <= std::numeric_limits<int>::max()) {
      values_[key] = value.get<int>();
    } else if (value.is_string()) {
      values_[key] = value.get<std::string>();
    } else {
      garbled = true;
    }
  }
  if (garbled) Log::warning(format("Store: ignored unreadable values under \"{0}\" in localStorage", prefix_));
}

void WebStore::claim() {
  claimed_ = true;
  bankday_web_store_claim();
}

std::string WebStore::superseded_notice() {
  return claimed_ && !bankday_web_store_owned(0) ? kSupersededNotice : std::string();
}

bool WebStore::save() {
  if (claimed_ && !bankday_web_store_owned(1)) {
    if (!told_superseded_) Log::warning("Store: another tab of the game took the progress over; this one saves no more");
    told_superseded_ = true;
    return false;
  }
  // Text that is not valid UTF-8 is stored with replacement characters
  // rather than stopping the game.
  auto text = [](const json& j) { return j.dump(-1, ' ', false, json::error_handler_t::replace); };
  json items = json::object();
  for (const auto& [key, value] : values_) {
    items[key] = std::visit([&](const auto& v) { return text(json(v)); }, value);
  }
  if (bankday_web_storage_write(prefix_.c_str(), text(items).c_str())) return true;
  warn_once("the browser refused to store the values (private mode or storage full)");
  return false;
}

void WebStore::warn_once(std::string_view what) {
  if (warned_) return;
  warned_ = true;
  Log::warning(format("Store: {0}; playing on with values in memory", what));
}

}  // namespace engine::web
