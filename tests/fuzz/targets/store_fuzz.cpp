// libFuzzer target: the store file reader. Any bytes either decode or are
// refused with a reason and nothing read; what decodes encodes back to the
// same values; a real file of those bytes opens to the same result, and a
// refused one is kept aside byte for byte. The bytes are also tried with a
// correct checksum line added, so the line parser is reached past the check.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/base/log.h"
#include "platform/store/file_store.h"

namespace {

namespace fs = std::filesystem;
using Values = std::map<std::string, engine::Store::StoredValue>;

void check(bool ok) {
  if (!ok) __builtin_trap();
}

const fs::path& scratch() {
  static const fs::path dir = [] {
    std::string pattern = (fs::temp_directory_path() / "bankday-store-fuzz-XXXXXX").string();
    check(::mkdtemp(pattern.data()) != nullptr);
    std::atexit([] {
      std::error_code ec;
      fs::remove_all(scratch(), ec);
    });
    return fs::path(pattern);
  }();
  return dir;
}

std::string read_bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void one(const std::string& text) {
  Values values;
  const bool decoded = !engine::decode_store(text, values).has_value();
  if (decoded) {
    Values again;
    check(!engine::decode_store(engine::encode_store(values), again).has_value());
    check(again == values);
  } else {
    check(values.empty());
  }

  const fs::path& dir = scratch();
  {
    std::ofstream out(dir / engine::FileStore::kFileName, std::ios::binary | std::ios::trunc);
    out << text;
  }
  const engine::FileStore store(dir);
  check(store.values() == values);
  if (!decoded) check(read_bytes(dir / "store.dat.bad-1") == text);
  for (const auto& e : fs::directory_iterator(dir)) fs::remove(e.path());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::set_echo_to_stderr(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  one(text);
  char crc[24];
  std::snprintf(crc, sizeof crc, "crc32 %08x\n", engine::crc32(text));
  one(text + crc);
  engine::Log::clear();  // the warnings of this input; kept, they would read as a leak
  return 0;
}
