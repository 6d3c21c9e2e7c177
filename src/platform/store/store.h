// The persistent key-value store: int and string values by key, delete-all and
// save. MemoryStore keeps values in memory only (tests, and the fallback when
// the device refuses to store); FileStore (file_store.h) and the browser's
// localStorage store persist them.
#pragma once

#include <map>
#include <string>
#include <variant>

namespace engine {

class Store {
 public:
  using StoredValue = std::variant<int, std::string>;
  virtual ~Store() = default;

  int get_int(const std::string& key, int fallback = 0) const;
  std::string get_string(const std::string& key, const std::string& fallback = {}) const;
  bool has_key(const std::string& key) const { return values_.count(key) != 0; }
  void set_int(const std::string& key, int value) { values_[key] = value; }
  void set_string(const std::string& key, std::string value) { values_[key] = std::move(value); }
  void delete_key(const std::string& key) { values_.erase(key); }
  void delete_all() { values_.clear(); }
  const std::map<std::string, StoredValue>& values() const { return values_; }

  // Writes the values to the device. Returns false (after one warning line)
  // when that failed; the values stay in memory either way.
  virtual bool save() = 0;

  // Empty while this game owns its store. Once a newer game on the same
  // store (another tab, another window) took it over: what to tell the
  // player; saves then write nothing.
  virtual std::string superseded_notice() { return {}; }

 protected:
  std::map<std::string, StoredValue> values_;
};

class MemoryStore final : public Store {
 public:
  bool save() override { return true; }
};

}  // namespace engine
