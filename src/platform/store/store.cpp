/*
 * Typed reads of the value map; a key that is absent and a key holding the other type both give
 * the fallback, with no conversion between int and string.
 */
#include "platform/store/store.h"

namespace engine {

int Store::get_int(const std::string& key, int fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  if (auto* i = std::get_if<int>(&it->second)) return *i;
  return fallback;
}

std::string Store::get_string(const std::string& key, const std::string& fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  if (auto* s = std::get_if<std::string>(&it->second)) return *s;
  return fallback;
}

}  // namespace engine
