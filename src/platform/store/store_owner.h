// StoreOwner: which of several games on one store directory saves. The
// newest to open the store takes it: it writes its own mark into a lock file
// beside the store ("store.lock"); a game whose mark is no longer there has
// been superseded and saves no more. Taking over and every save hold the
// file's lock (flock), so a save never interleaves with a takeover. Where the
// lock file cannot be made (a read-only folder) the game owns its store
// alone, as before.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

namespace engine {

class StoreOwner {
 public:
  static constexpr const char* kLockFileName = "store.lock";

  // Takes the store in `dir` over from whoever had it.
  explicit StoreOwner(const std::filesystem::path& dir);
  ~StoreOwner();
  StoreOwner(const StoreOwner&) = delete;
  StoreOwner& operator=(const StoreOwner&) = delete;

  // Runs `save` under the lock while this game still owns the store; false,
  // without running it, once another game took the store.
  bool save_if_owner(const std::function<bool()>& save);
  // Whether this game still owns the store, looked up at most once a second
  // (it is asked every frame); once lost, lost for good.
  bool owned();

 private:
  bool check();  // under the lock: is the mark ours?

  std::filesystem::path file_;
  int fd_ = -1;
  std::string mark_;
  bool lost_ = false;
  std::chrono::steady_clock::time_point next_look_{};
};

}  // namespace engine
