// The store on the browser's localStorage: every value under "<prefix><key>"
// as JSON text ("30", "\"Ann\""), read once when the store is made and
// written on save(). When the browser refuses (private mode, storage full,
// blocked site data) the game plays on with the values in memory after one
// warning for the page, however many stores it has (progress and settings).
// The progress store is claimed: the newest tab to claim it owns it (its mark
// under "bankday-owner"); an older tab hears of it through the storage event,
// shows the notice and saves no more.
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
  // Takes the store over from any other tab of the game.
  void claim();
  static constexpr const char* kSupersededNotice = "Bank Day is open in another tab";
  std::string superseded_notice() override;

 private:
  void warn_once(std::string_view what);

  std::string prefix_;
  bool claimed_ = false;
  bool told_superseded_ = false;
  static inline bool warned_ = false;
};

}  // namespace engine::web
