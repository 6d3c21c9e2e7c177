#include "platform/store/file_store.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/core/log.h"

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
constexpr const char* kTempSuffix = ".tmp";
constexpr std::uintmax_t kMaxFileSize = 16u << 20;  // far beyond any real store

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

// The first store.dat.bad-<n> that does not exist yet.
std::filesystem::path aside_name(const std::filesystem::path& file) {
  for (int n = 1;; ++n) {
    std::filesystem::path candidate = file;
    candidate += ".bad-" + std::to_string(n);
    std::error_code ec;
    if (!std::filesystem::exists(std::filesystem::symlink_status(candidate, ec))) return candidate;
  }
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
  const auto status = std::filesystem::status(file_, ec);
  if (!std::filesystem::exists(status)) return;  // first run
  if (!std::filesystem::is_regular_file(status)) {
    Log::warning("Store " + file_.string() + " is not a regular file; progress stays in memory");
    return;
  }

  std::string reason;
  const std::uintmax_t size = std::filesystem::file_size(file_, ec);
  if (ec) {
    reason = ec.message();
  } else if (size > kMaxFileSize) {
    reason = "too large";
  } else {
    std::ifstream in(file_, std::ios::binary);
    if (!in.is_open()) {
      Log::warning("Store " + file_.string() + " could not be opened; progress stays in memory");
      return;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    if (auto error = decode_store(buffer.str(), values_)) reason = *error;
  }
  if (reason.empty()) return;

  values_.clear();
  const std::filesystem::path aside = aside_name(file_);
  std::filesystem::rename(file_, aside, ec);
  Log::warning("Store " + file_.string() + " is damaged (" + reason + "); " +
               (ec ? "it could not be kept aside (" + ec.message() + ")" : "kept as " + aside.string()) +
               "; starting empty");
}

std::optional<std::string> FileStore::write_file() const {
  std::error_code ec;
  std::filesystem::create_directories(dir_, ec);
  if (ec) return "directory: " + ec.message();

  std::filesystem::path temp = file_;
  temp += kTempSuffix;
  const std::string bytes = encode_store(values_);

  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return "create " + temp.string() + ": " + errno_text(errno);
  std::optional<std::string> error;
  if (!write_all(fd, bytes)) {
    error = "write: " + errno_text(errno);
  } else if (!fsync_retrying(fd)) {
    error = "sync: " + errno_text(errno);
  }
  if (::close(fd) != 0 && !error) error = "close: " + errno_text(errno);
  if (!error && ::rename(temp.c_str(), file_.c_str()) != 0) error = "rename: " + errno_text(errno);
  if (error) {
    ::unlink(temp.c_str());
    return error;
  }

  // The rename itself is durable only once the directory is synced.
  const int dir_fd = ::open(dir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir_fd < 0) return "open directory: " + errno_text(errno);
  // Some file systems cannot sync a directory; the rename is then as durable as it gets.
  if (!fsync_retrying(dir_fd) && errno != EINVAL && errno != ENOTSUP) error = "sync directory: " + errno_text(errno);
  ::close(dir_fd);
  return error;
}

bool FileStore::save() {
  std::optional<std::string> error;
  try {
    error = write_file();
  } catch (const std::exception& e) {
    error = e.what();
  }
  if (!error) return true;
  Log::warning("Store " + file_.string() + " was not saved (" + *error + "); progress stays in memory");
  return false;
}

}  // namespace engine
