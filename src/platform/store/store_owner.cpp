#include "platform/store/store_owner.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>

namespace engine {
namespace {

// Holds the lock file's lock for a scope, retrying interruptions.
class Locked {
 public:
  explicit Locked(int fd) : fd_(fd) {
    while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
    }
  }
  ~Locked() { ::flock(fd_, LOCK_UN); }
  Locked(const Locked&) = delete;
  Locked& operator=(const Locked&) = delete;

 private:
  int fd_;
};

// This process's mark: its id and the moment it took over, so that a reused
// process id is never taken for the old owner.
std::string new_mark() {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  char mark[64];
  std::snprintf(mark, sizeof mark, "%ld %lld.%09ld\n", static_cast<long>(::getpid()), static_cast<long long>(now.tv_sec),
                now.tv_nsec);
  return mark;
}

}  // namespace

StoreOwner::StoreOwner(const std::filesystem::path& dir) : file_(dir / kLockFileName), mark_(new_mark()) {
  fd_ = ::open(file_.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd_ < 0) return;
  Locked lock(fd_);
  if (::ftruncate(fd_, 0) != 0 ||
      ::pwrite(fd_, mark_.data(), mark_.size(), 0) != static_cast<ssize_t>(mark_.size())) {
    ::close(fd_);  // no mark, no say: this game saves as if alone
    fd_ = -1;
  }
}

StoreOwner::~StoreOwner() {
  if (fd_ >= 0) ::close(fd_);
}

bool StoreOwner::check() {
  if (lost_ || fd_ < 0) return !lost_;
  // A lock file made anew in its place (the old one removed) is a newer game's.
  struct stat mine{}, there{};
  if (::fstat(fd_, &mine) == 0 && ::stat(file_.c_str(), &there) == 0 &&
      (mine.st_ino != there.st_ino || mine.st_dev != there.st_dev)) {
    lost_ = true;
    return false;
  }
  char buffer[64];
  const ssize_t n = ::pread(fd_, buffer, sizeof buffer, 0);
  if (n >= 0) lost_ = std::string(buffer, static_cast<size_t>(n)) != mark_;  // unreadable: no news
  return !lost_;
}

bool StoreOwner::save_if_owner(const std::function<bool()>& save) {
  if (fd_ < 0) return save();
  Locked lock(fd_);
  if (!check()) return false;
  return save();
}

bool StoreOwner::owned() {
  if (lost_ || fd_ < 0) return !lost_;
  const auto now = std::chrono::steady_clock::now();
  if (now < next_look_) return true;
  next_look_ = now + std::chrono::seconds(1);
  Locked lock(fd_);
  return check();
}

}  // namespace engine
