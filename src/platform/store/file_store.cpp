#include "platform/store/file_store.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/base/log.h"

// File layout, one record per line:
//   bankday-store 1
//   i <key> <int>
//   s <key> <text>
//   crc32 <8 hex digits>      CRC-32 of every byte before this line
// Keys and texts are escaped (\\ \s \n \r \t \xHH) so they hold no space,
// line break or control character.

namespace engine {
namespace {

constexpr const char* kHeader = "bankday-store 1";
constexpr const char* kChecksumTag = "crc32 ";
// Temporary files are "store.dat.tmp-<pid>-<random>"; "store.dat.tmp" is
// the single name older builds used.
constexpr const char* kTempSuffix = ".tmp";
constexpr const char* kAsideSuffix = ".bad-";
constexpr size_t kMaxFileSize = 16u << 20;  // far beyond any real store
constexpr int kKeptAside = 3;               // the newest damaged files kept; older ones go
// The highest n of "store.dat.bad-<n>" this game writes; a higher one is
// none of its own (someone planted it) and is passed over.
constexpr long long kMostAside = 999999;

}  // namespace

uint32_t crc32(std::string_view bytes) {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  uint32_t c = 0xFFFFFFFFu;
  for (unsigned char b : bytes) c = table[(c ^ b) & 0xFFu] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

namespace {

std::string hex8(uint32_t v) {
  char buf[9];
  std::snprintf(buf, sizeof buf, "%08x", v);
  return buf;
}

std::string escape(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (unsigned char c : s) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case ' ': out += "\\s"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20 || c == 0x7F) {
          char buf[5];
          std::snprintf(buf, sizeof buf, "\\x%02x", c);
          out += buf;
        } else {
          out += static_cast<char>(c);  // UTF-8 passes through
        }
    }
  }
  return out;
}

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<std::string> unescape(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (c == ' ' || static_cast<unsigned char>(c) < 0x20) return std::nullopt;
    if (c != '\\') {
      out += c;
      continue;
    }
    if (++i == s.size()) return std::nullopt;
    switch (s[i]) {
      case '\\': out += '\\'; break;
      case 's': out += ' '; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case 't': out += '\t'; break;
      case 'x': {
        if (i + 2 >= s.size()) return std::nullopt;
        const int hi = hex_digit(s[i + 1]), lo = hex_digit(s[i + 2]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
        break;
      }
      default: return std::nullopt;
    }
  }
  return out;
}

std::string errno_text(int err) { return std::strerror(err); }

// Writes all of `bytes`, retrying short writes and interruptions.
bool write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

bool fsync_retrying(int fd) {
  while (::fsync(fd) != 0) {
    if (errno != EINTR) return false;
  }
  return true;
}

// The number n of "<file name><suffix><n>", or -1 for any other name.
long long numbered(const std::string& name, const std::string& prefix) {
  if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return -1;
  long long n = 0;
  const char* first = name.data() + prefix.size();
  auto [ptr, ec] = std::from_chars(first, name.data() + name.size(), n);
  return ec == std::errc() && ptr == name.data() + name.size() && n >= 0 ? n : -1;
}

// The names in `dir` that start with `prefix`, with what follows it.
std::vector<std::pair<std::filesystem::path, std::string>> entries_with(const std::filesystem::path& dir,
                                                                        const std::string& prefix) {
  std::vector<std::pair<std::filesystem::path, std::string>> out;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.compare(0, prefix.size(), prefix) == 0) out.emplace_back(it->path(), name);
  }
  return out;
}

// A name that a link or anything else already holds is never replaced.
int rename_no_replace(const std::filesystem::path& from, const std::filesystem::path& to) {
#ifdef RENAME_NOREPLACE
  return ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
#else
  std::error_code ec;
  return std::filesystem::exists(std::filesystem::symlink_status(to, ec)) ? (errno = EEXIST, -1)
                                                                          : ::rename(from.c_str(), to.c_str());
#endif
}

// Renames a damaged or unreadable file to store.dat.bad-<n>, n one more than
// any kept so far, then drops the oldest beyond the few kept. At the top
// number the kept ones are numbered again from 1. The new name, or why the
// file stayed where it is.
std::optional<std::filesystem::path> keep_aside(const std::filesystem::path& file, std::string& why) {
  const std::string prefix = file.filename().string() + kAsideSuffix;
  auto aside_name = [&](long long n) {
    std::filesystem::path aside = file;
    return aside += kAsideSuffix + std::to_string(n);
  };
  std::vector<std::pair<long long, std::filesystem::path>> kept;
  for (const auto& [path, name] : entries_with(file.parent_path(), prefix)) {
    const long long n = numbered(name, prefix);
    if (n >= 0 && n <= kMostAside) kept.emplace_back(n, path);
  }
  std::sort(kept.begin(), kept.end());
  if (!kept.empty() && kept.back().first == kMostAside) {
    constexpr size_t kStay = kKeptAside - 1;  // and the new one makes the few kept
    const size_t first = kept.size() > kStay ? kept.size() - kStay : 0;
    for (size_t i = 0; i < first; ++i) ::unlink(kept[i].second.c_str());
    kept.erase(kept.begin(), kept.begin() + static_cast<std::ptrdiff_t>(first));
    for (size_t i = 0; i < kept.size(); ++i) {
      const long long n = static_cast<long long>(i) + 1;
      if (rename_no_replace(kept[i].second, aside_name(n)) == 0) kept[i] = {n, aside_name(n)};
    }
    std::sort(kept.begin(), kept.end());
  }
  const std::filesystem::path aside = aside_name(kept.empty() ? 1 : kept.back().first + 1);
  if (rename_no_replace(file, aside) != 0) {
    why = errno_text(errno);
    return std::nullopt;
  }
  for (size_t i = 0; i + kKeptAside <= kept.size(); ++i) ::unlink(kept[i].second.c_str());
  return aside;
}

// Where a save of `file` lands: the file itself, or, when it is a link (to a
// link ...), the file the link names, so that the link stays and its target
// gets the progress.
std::filesystem::path link_target(const std::filesystem::path& file) {
  std::filesystem::path at = file;
  for (int hops = 0; hops < 40; ++hops) {
    std::error_code ec;
    if (!std::filesystem::is_symlink(std::filesystem::symlink_status(at, ec))) return at;
    const std::filesystem::path to = std::filesystem::read_symlink(at, ec);
    if (ec) return at;
    at = to.is_absolute() ? to : at.parent_path() / to;
  }
  return at;  // a loop: the save fails with the system's own words
}

// A fresh temporary name beside the store file: the process id (so a later
// run can tell a killed save's leftovers from a running game's) and 64 random bits.
std::filesystem::path temp_name(const std::filesystem::path& file) {
  static uint64_t counter = 0;
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  uint64_t z = static_cast<uint64_t>(now.tv_nsec) ^ (static_cast<uint64_t>(now.tv_sec) << 30) ^
               (++counter * 0x9E3779B97F4A7C15ull) ^ reinterpret_cast<uintptr_t>(&counter);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;  // splitmix64's finaliser
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  char tail[40];
  std::snprintf(tail, sizeof tail, "-%ld-%016llx", static_cast<long>(::getpid()), static_cast<unsigned long long>(z));
  std::filesystem::path temp = file;
  temp += std::string(kTempSuffix) + tail;
  return temp;
}

// Removes temporary files that saves killed before their rename left behind:
// the old single name, and fresh names of processes that are gone (or of this
// one, which saves nothing while it opens its store). unlink never follows a link.
void remove_stale_temps(const std::filesystem::path& file) {
  const std::string prefix = file.filename().string() + kTempSuffix;
  for (const auto& [path, name] : entries_with(file.parent_path(), prefix)) {
    if (name.size() > prefix.size() && name[prefix.size()] != '-') continue;
    if (name.size() > prefix.size()) {
      const std::string rest = name.substr(prefix.size() + 1);
      const long long pid = numbered(rest.substr(0, rest.find('-')), "");
      if (pid <= 0 || rest.find('-') == std::string::npos) continue;  // not a name of ours
      const bool gone = pid == ::getpid() || (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH);
      if (!gone) continue;
    }
    std::error_code ec;
    if (std::filesystem::is_directory(std::filesystem::symlink_status(path, ec))) continue;
    ::unlink(path.c_str());
  }
}

// Reads the whole file into `out`. An error text when it cannot be opened or
// read, with `not_regular` set when it is something other than a regular file
// (a directory, a FIFO, a device), which is never opened for real reading.
std::optional<std::string> read_file(const std::filesystem::path& file, std::string& out, bool& missing,
                                     std::string& not_regular) {
  missing = false;
  // Non-blocking, so that a FIFO does not wait for a writer.
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    if (errno == ENOENT) missing = true;  // first run (or a link to nothing)
    return errno_text(errno);
  }
  struct stat st {};
  std::optional<std::string> error;
  if (::fstat(fd, &st) != 0) {
    error = errno_text(errno);
  } else if (!S_ISREG(st.st_mode)) {
    not_regular = S_ISDIR(st.st_mode) ? "a directory" : S_ISFIFO(st.st_mode) ? "a FIFO" : S_ISSOCK(st.st_mode) ? "a socket" : "a device";
    error = "not a regular file";
  } else if (static_cast<uintmax_t>(st.st_size) > kMaxFileSize) {
    out.assign(kMaxFileSize + 1, '\0');  // reads as damaged: "too large"
  } else {
    char buffer[1 << 16];
    for (;;) {
      const ssize_t n = ::read(fd, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        error = errno_text(errno);
        break;
      }
      if (n == 0) break;
      out.append(buffer, static_cast<size_t>(n));
      if (out.size() > kMaxFileSize) break;
    }
  }
  ::close(fd);
  return error;
}

const char* env(const char* name) {
  const char* v = std::getenv(name);
  return v && *v ? v : nullptr;
}

}  // namespace

std::filesystem::path default_store_dir(std::optional<std::string> cli_dir) {
  if (cli_dir && !cli_dir->empty()) return *cli_dir;
  if (const char* dir = env("BANKDAY_STORE")) return dir;
  // Relative data homes are to be ignored.
  if (const char* data = env("XDG_DATA_HOME"); data && data[0] == '/') {
    return std::filesystem::path(data) / "bankday";
  }
  if (const char* home = env("HOME")) return std::filesystem::path(home) / ".local" / "share" / "bankday";
  return std::filesystem::path("bankday");
}

std::string encode_store(const std::map<std::string, Store::StoredValue>& values) {
  std::string body = std::string(kHeader) + "\n";
  for (const auto& [key, value] : values) {
    if (const int* i = std::get_if<int>(&value)) {
      body += "i " + escape(key) + " " + std::to_string(*i) + "\n";
    } else {
      body += "s " + escape(key) + " " + escape(std::get<std::string>(value)) + "\n";
    }
  }
  return body + kChecksumTag + hex8(crc32(body)) + "\n";
}

std::optional<std::string> decode_store(const std::string& text, std::map<std::string, Store::StoredValue>& out) {
  out.clear();
  // The checksum line is the last line and ends the file.
  if (text.size() < 2 || text.back() != '\n') return "truncated";
  const size_t last_start = text.rfind('\n', text.size() - 2);
  const size_t body_size = last_start == std::string::npos ? 0 : last_start + 1;
  const std::string_view body(text.data(), body_size);
  const std::string_view last(text.data() + body_size, text.size() - body_size - 1);
  if (last.substr(0, std::strlen(kChecksumTag)) != kChecksumTag) return "no checksum line";
  if (last.substr(std::strlen(kChecksumTag)) != hex8(crc32(body))) return "checksum mismatch";

  std::map<std::string, Store::StoredValue> values;
  size_t pos = 0;
  int line_number = 0;
  while (pos < body.size()) {
    const size_t end = body.find('\n', pos);
    const std::string_view line = body.substr(pos, end - pos);
    pos = end + 1;
    ++line_number;
    if (line_number == 1) {
      if (line != kHeader) return "unknown header";
      continue;
    }
    const std::string bad = "bad line " + std::to_string(line_number);
    if (line.size() < 3 || (line[0] != 'i' && line[0] != 's') || line[1] != ' ') return bad;
    const size_t space = line.find(' ', 2);
    if (space == std::string_view::npos) return bad;
    std::optional<std::string> key = unescape(line.substr(2, space - 2));
    const std::string_view raw = line.substr(space + 1);
    if (!key) return bad;
    if (line[0] == 'i') {
      int v = 0;
      auto [ptr, ec] = std::from_chars(raw.data(), raw.data() + raw.size(), v);
      if (ec != std::errc() || ptr != raw.data() + raw.size() || raw.empty()) return bad;
      values[*key] = v;
    } else {
      std::optional<std::string> v = unescape(raw);
      if (!v) return bad;
      values[*key] = std::move(*v);
    }
  }
  if (line_number == 0) return "unknown header";
  out = std::move(values);
  return std::nullopt;
}

FileStore::FileStore(std::filesystem::path dir, const std::string& file_name)
    : dir_(std::move(dir)), file_(dir_ / file_name) {
  try {
    load();
  } catch (const std::exception& e) {
    values_.clear();
    Log::warning("Store " + file_.string() + " could not be read (" + e.what() + "); starting empty");
  }
}

void FileStore::load() {
  std::error_code ec;
  std::filesystem::create_directories(dir_, ec);
  if (ec || !std::filesystem::is_directory(dir_)) {
    Log::warning("Store directory " + dir_.string() + " cannot be used (" +
                 (ec ? ec.message() : std::string("not a directory")) + "); progress stays in memory");
    return;
  }
  const std::filesystem::path target = link_target(file_);
  if (target != file_) {
    Log::info("Store " + file_.string() + " is a link to " + target.lexically_normal().string() + "; saves go there");
  }
  remove_stale_temps(target);

  std::string text, not_regular;
  bool missing = false;
  const std::optional<std::string> unreadable = read_file(file_, text, missing, not_regular);
  if (missing) return;
  if (!not_regular.empty()) {
    // Someone put it there on purpose: it stays, and so nothing is saved over it.
    left_alone_ = true;
    Log::warning("Store " + file_.string() + " is " + not_regular + ", not a regular file; left alone; progress stays in memory");
    return;
  }
  std::string trouble;
  if (unreadable) {
    trouble = "could not be read (" + *unreadable + ")";
  } else if (text.size() > kMaxFileSize) {
    trouble = "is damaged (too large)";
  } else if (auto error = decode_store(text, values_)) {
    trouble = "is damaged (" + *error + ")";
  } else {
    return;
  }

  // Its old contents are kept aside before any save could replace them.
  values_.clear();
  std::string why;
  if (const auto aside = keep_aside(target, why)) {
    Log::warning("Store " + file_.string() + " " + trouble + "; kept as " + aside->lexically_normal().string() +
                 "; starting empty");
  } else {
    left_alone_ = true;
    Log::warning("Store " + file_.string() + " " + trouble + "; it could not be kept aside (" + why +
                 "), so it is left alone; progress stays in memory");
  }
}

std::optional<std::string> FileStore::write_file() const {
  std::error_code ec;
  std::filesystem::create_directories(dir_, ec);
  if (ec) return "directory: " + ec.message();

  if (left_alone_) return "the file there was left alone";
  const std::string bytes = encode_store(values_);

  // A link in the store's place keeps pointing where it did: its target is
  // replaced, through a temporary file in the target's own folder.
  const std::filesystem::path target = link_target(file_);
  // A fresh name, created here and now: never a file or a link someone else
  // put there (O_EXCL fails on any existing name, a dangling link included).
  std::filesystem::path temp;
  int fd = -1;
  for (int attempt = 0; attempt < 8 && fd < 0; ++attempt) {
    temp = temp_name(target);
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) return "create " + temp.string() + ": " + errno_text(errno);
  std::optional<std::string> error;
  if (!write_all(fd, bytes)) {
    error = "write: " + errno_text(errno);
  } else if (!fsync_retrying(fd)) {
    error = "sync: " + errno_text(errno);
  }
  if (::close(fd) != 0 && !error) error = "close: " + errno_text(errno);
  if (!error && ::rename(temp.c_str(), target.c_str()) != 0) error = "rename: " + errno_text(errno);
  if (error) {
    ::unlink(temp.c_str());
    return error;
  }

  // The rename itself is durable only once the directory is synced.
  const std::filesystem::path folder = target.parent_path().empty() ? "." : target.parent_path();
  const int dir_fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir_fd < 0) return "open directory: " + errno_text(errno);
  // Some file systems cannot sync a directory; the rename is then as durable as it gets.
  if (!fsync_retrying(dir_fd) && errno != EINVAL && errno != ENOTSUP) error = "sync directory: " + errno_text(errno);
  ::close(dir_fd);
  return error;
}

FileStore::~FileStore() = default;

void FileStore::claim() { owner_ = std::make_unique<StoreOwner>(dir_); }

std::string FileStore::superseded_notice() { return owner_ && !owner_->owned() ? kSupersededNotice : std::string(); }

bool FileStore::save() {
  std::optional<std::string> error;
  bool superseded = false;
  try {
    const auto write = [&] {
      error = write_file();
      return true;
    };
    superseded = owner_ ? !owner_->save_if_owner(write) : !write();
  } catch (const std::exception& e) {
    error = e.what();
  }
  if (superseded) {
    if (!told_superseded_) {
      Log::warning("Store " + file_.string() + " was taken over by a newer game on the same folder; " +
                   "this one saves no more, progress stays in memory");
    }
    told_superseded_ = true;
    return false;
  }
  if (!error) return true;
  Log::warning("Store " + file_.string() + " was not saved (" + *error + "); progress stays in memory");
  return false;
}

}  // namespace engine
