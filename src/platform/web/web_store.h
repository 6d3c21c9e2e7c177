// The store on the browser's localStorage: every value under "<prefix><key>"
// as JSON text ("30", "\"Ann\""), read once when the store is made and
// written on save(). When the browser refuses (private mode, storage full,
// blocked site data) the game plays on with the values in memory after one
// warning for the page, however many stores it has (progress and settings).
#pragma once

#include <string>
#include <string_view>

#include "platform/store/store.h"

namespace engine::web {

class WebStore final : public Store {
 public:
  explicit WebStore(std::string prefix = "bankday:");
  bool save() override;
  const std::string& prefix() const { return prefix_; }

 private:
  void warn_once(std::string_view what);

  std::string prefix_;
  static inline bool warned_ = false;
};

}  // namespace engine::web
