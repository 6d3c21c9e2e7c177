#include "platform/web/web_store.h"

#include <charconv>
#include <cstdlib>
#include <optional>

#include "platform/base/log.h"

extern "C" {
char* bankday_web_storage_read(const char* prefix);
int bankday_web_storage_write(const char* prefix, const char* items, int size);
void bankday_web_store_claim();
int bankday_web_store_owned(int look);
}

namespace engine::web {
namespace {

// The page and the store pass items as records: a kind ('i' an int, 's' a
// string, 'g' an item that is neither), the key's and the value's length in
// bytes, a newline, then the key's and the value's bytes. The JSON of each
// localStorage item is read and written by the page's own JSON, so the game
// carries no JSON code.
struct Item {
  char kind;
  std::string_view key, value;
};

std::optional<size_t> length_at(std::string_view text, size_t& at, char end) {
  size_t length = 0;
  const auto [stop, error] = std::from_chars(text.data() + at, text.data() + text.size(), length);
  if (error != std::errc() || stop == text.data() + text.size() || *stop != end) return std::nullopt;
  at = static_cast<size_t>(stop - text.data()) + 1;
  return length;
}

// The next record from `at`, or nothing at the end (or past a broken record).
std::optional<Item> next_item(std::string_view text, size_t& at) {
  if (at >= text.size()) return std::nullopt;
  Item item{text[at++], {}, {}};
  const std::optional<size_t> key = length_at(text, at, ' ');
  const std::optional<size_t> value = key ? length_at(text, at, '\n') : std::nullopt;
  if (!value || text.size() - at < *key + *value) return std::nullopt;
  item.key = text.substr(at, *key);
  item.value = text.substr(at + *key, *value);
  at += *key + *value;
  return item;
}

void add_item(std::string& out, char kind, std::string_view key, std::string_view value) {
  out += kind;
  out += std::to_string(key.size()) + ' ' + std::to_string(value.size()) + '\n';
  out.append(key).append(value);
}

}  // namespace

WebStore::WebStore(std::string prefix) : prefix_(std::move(prefix)) {
  char* text = bankday_web_storage_read(prefix_.c_str());
  if (!text) {
    warn_once("the browser keeps no site data here");
    return;
  }
  // "<bytes of the records>\n" first: a string value may hold a NUL.
  const std::string_view head(text);
  size_t at = 0;
  const std::optional<size_t> size = length_at(head, at, '\n');
  const std::string_view records(text + at, size.value_or(0));
  bool garbled = false;
  for (size_t next = 0; const std::optional<Item> item = next_item(records, next);) {
    int number = 0;
    const char* end = item->value.data() + item->value.size();
    if (item->kind == 'i' && std::from_chars(item->value.data(), end, number).ptr == end) {
      values_[std::string(item->key)] = number;
    } else if (item->kind == 's') {
      values_[std::string(item->key)] = std::string(item->value);
    } else {
      garbled = true;
    }
  }
  std::free(text);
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
  // rather than stopping the game (the page decodes it so).
  std::string items;
  for (const auto& [key, value] : values_) {
    if (const int* number = std::get_if<int>(&value)) add_item(items, 'i', key, std::to_string(*number));
    else add_item(items, 's', key, std::get<std::string>(value));
  }
  if (bankday_web_storage_write(prefix_.c_str(), items.data(), static_cast<int>(items.size()))) return true;
  warn_once("the browser refused to store the values (private mode or storage full)");
  return false;
}

void WebStore::warn_once(std::string_view what) {
  if (warned_) return;
  warned_ = true;
  Log::warning(format("Store: {0}; playing on with values in memory", what));
}

}  // namespace engine::web
