// The crash-safe store file: round trips, damaged files, unusable places,
// failed saves, where the file lives, and saves killed at any instant.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/store/file_store.h"
#include "support/log_capture.h"

namespace fs = std::filesystem;
using engine::FileStore;
using Values = std::map<std::string, engine::Store::StoredValue>;
using testing_support::LogCapture;

namespace {

std::string read_bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void write_bytes(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

void assign(engine::Store& store, const Values& values) {
  store.delete_all();
  for (const auto& [key, value] : values) {
    if (const int* i = std::get_if<int>(&value)) {
      store.set_int(key, *i);
    } else {
      store.set_string(key, std::get<std::string>(value));
    }
  }
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

class FileStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "bankday-store-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir = pattern;
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  fs::path file() const { return dir / FileStore::kFileName; }
  fs::path aside(int n) const { return dir / ("store.dat.bad-" + std::to_string(n)); }
  fs::path dir;
};

const Values kAwkward = {
    {"money", 30},
    {"day", -3},
    {"max", INT_MAX},
    {"min", INT_MIN},
    {"zero", 0},
    {"", 7},
    {"key with  spaces ", std::string(" value with spaces ")},
    {"multi\nline\r\nkey", std::string("line one\nline two\n")},
    {"unicode \xC3\xA9t\xC3\xA9 \xE2\x82\xAC", std::string("\xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x92\xB0")},
    {"back\\slash \\s \\n", std::string("\\x41 \\ tab\there")},
    {"controls", std::string("\x01\x1f\x7f end")},
    {"empty text", std::string()},
    {"nul", std::string("a\0b", 3)},
    {"i 5", std::string("s x 1")},
};

TEST(StoreChecksum, IsStandardCrc32) {
  EXPECT_EQ(engine::crc32("123456789"), 0xCBF43926u);
  EXPECT_EQ(engine::crc32(""), 0u);
}

TEST_F(FileStoreTest, RoundTripsIntsAndStringsOfAnyContent) {
  LogCapture log;
  {
    FileStore store(dir);
    EXPECT_TRUE(store.values().empty());
    assign(store, kAwkward);
    ASSERT_TRUE(store.save());
  }
  FileStore again(dir);
  EXPECT_EQ(again.values(), kAwkward);
  EXPECT_EQ(again.get_int("max"), INT_MAX);
  EXPECT_EQ(again.get_string("multi\nline\r\nkey"), "line one\nline two\n");
  EXPECT_TRUE(log.warnings().empty());

  // A text file, one key per line plus a header and a checksum line.
  const std::string text = read_bytes(file());
  EXPECT_EQ(text.rfind("bankday-store 1\n", 0), 0u);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), static_cast<long>(kAwkward.size()) + 2);
  EXPECT_FALSE(fs::exists(dir / "store.dat.tmp"));
}

TEST_F(FileStoreTest, SavingReplacesTheWholeOldContent) {
  {
    FileStore store(dir);
    assign(store, kAwkward);
    ASSERT_TRUE(store.save());
    assign(store, {{"money", 60}});
    ASSERT_TRUE(store.save());
  }
  EXPECT_EQ(FileStore(dir).values(), (Values{{"money", 60}}));
  {
    FileStore store(dir);
    store.delete_all();
    ASSERT_TRUE(store.save());
  }
  EXPECT_TRUE(FileStore(dir).values().empty());
}

TEST_F(FileStoreTest, MissingFileAndMissingDirectoryReadAsEmptyWithoutWarning) {
  LogCapture log;
  const fs::path nested = dir / "not" / "yet";
  FileStore store(nested);
  EXPECT_TRUE(store.values().empty());
  EXPECT_TRUE(fs::is_directory(nested));
  store.set_int("day", 1);
  EXPECT_TRUE(store.save());
  EXPECT_EQ(FileStore(nested).get_int("day"), 1);
  EXPECT_TRUE(log.warnings().empty());
}

// A body with a correct checksum, so the line checks themselves are exercised.
std::string sealed(const std::string& body) {
  char crc[9];
  std::snprintf(crc, sizeof crc, "%08x", engine::crc32(body));
  return body + "crc32 " + crc + "\n";
}

TEST_F(FileStoreTest, DamagedFilesReadAsEmptyWithOneWarningAndAreKeptAside) {
  const std::string good = engine::encode_store({{"money", 30}, {"name", std::string("Ada")}});
  std::string flipped = good;
  flipped[flipped.find("Ada")] = 'E';
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"empty file", ""},
      {"a lone newline", "\n"},
      {"cut in half", good.substr(0, good.size() / 2)},
      {"last newline missing", good.substr(0, good.size() - 1)},
      {"checksum mismatch", flipped},
      {"junk after the checksum", good + "x\n"},
      {"binary garbage", std::string("\x00\xff\x13\n\x80", 5)},
      {"wrong header", sealed("bankday-store\ni money 30\n")},
      {"newer version", sealed("bankday-store 2\ni money 30\n")},
      {"no header", sealed("i money 30\n")},
      {"unknown type", sealed("bankday-store 1\nf money 30\n")},
      {"no value", sealed("bankday-store 1\ni money\n")},
      {"int not a number", sealed("bankday-store 1\ni money 3x\n")},
      {"int out of range", sealed("bankday-store 1\ni money 99999999999\n")},
      {"empty int", sealed("bankday-store 1\ni money \n")},
      {"bad escape", sealed("bankday-store 1\ns name A\\qa\n")},
      {"cut escape", sealed("bankday-store 1\ns name A\\x4\n")},
      {"raw space in a value", sealed("bankday-store 1\ns name A B\n")},
      {"empty line", sealed("bankday-store 1\n\ni money 30\n")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir);
    fs::create_directories(dir);
    write_bytes(file(), c.bytes);
    LogCapture log;
    FileStore store(dir);
    EXPECT_TRUE(store.values().empty());
    const auto warnings = log.warnings();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_TRUE(contains(warnings[0], file().string())) << warnings[0];
    EXPECT_FALSE(fs::exists(file()));
    EXPECT_EQ(read_bytes(aside(1)), c.bytes) << "kept aside byte for byte";
    // The game carries on: the next save writes a good file.
    store.set_int("day", 2);
    EXPECT_TRUE(store.save());
    EXPECT_EQ(FileStore(dir).values(), (Values{{"day", 2}}));
  }
}

TEST_F(FileStoreTest, EveryTruncationOfAGoodFileIsRejected) {
  const std::string good = engine::encode_store(kAwkward);
  Values out;
  ASSERT_FALSE(engine::decode_store(good, out).has_value());
  EXPECT_EQ(out, kAwkward);
  for (size_t n = 0; n < good.size(); ++n) {
    EXPECT_TRUE(engine::decode_store(good.substr(0, n), out).has_value()) << "prefix of " << n << " bytes";
    EXPECT_TRUE(out.empty());
  }
}

TEST_F(FileStoreTest, EachDamagedFileGetsItsOwnAsideName) {
  LogCapture log;
  write_bytes(file(), "first");
  const FileStore first(dir);
  write_bytes(file(), "second");
  const FileStore second(dir);
  EXPECT_EQ(read_bytes(aside(1)), "first");
  EXPECT_EQ(read_bytes(aside(2)), "second");
  EXPECT_EQ(log.warnings().size(), 2u);
}

// As root, permissions block nothing; a directory below a regular file really
// cannot be created.
TEST_F(FileStoreTest, UnusableDirectoryWarnsOnceAndKeepsValuesInMemory) {
  write_bytes(dir / "afile", "not a directory");
  const fs::path bad = dir / "afile" / "sub";
  LogCapture log;
  FileStore store(bad);
  auto warnings = log.warnings();
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_TRUE(contains(warnings[0], bad.string())) << warnings[0];
  EXPECT_TRUE(store.values().empty());

  store.set_int("money", 30);
  log.reset();
  EXPECT_FALSE(store.save());
  EXPECT_EQ(log.warnings().size(), 1u);
  EXPECT_EQ(store.get_int("money"), 30);
}

TEST_F(FileStoreTest, FailedSaveWarnsLeavesTheOldFileAndKeepsValues) {
  const struct {
    const char* what;
    void (*sabotage)(const fs::path& temp);
  } cases[] = {
      // Every write fails with "no space left".
      {"write fails", [](const fs::path& temp) { fs::create_symlink("/dev/full", temp); }},
      // The temporary file cannot even be created.
      {"create fails", [](const fs::path& temp) { fs::create_directories(temp / "inside"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir);
    fs::create_directories(dir);
    FileStore store(dir);
    store.set_int("money", 30);
    ASSERT_TRUE(store.save());
    const std::string old_bytes = read_bytes(file());

    const fs::path temp = dir / "store.dat.tmp";
    c.sabotage(temp);
    store.set_int("money", 60);
    LogCapture log;
    EXPECT_FALSE(store.save());
    const auto warnings = log.warnings();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_TRUE(contains(warnings[0], file().string())) << warnings[0];
    EXPECT_EQ(read_bytes(file()), old_bytes);
    EXPECT_EQ(store.get_int("money"), 60);
    EXPECT_EQ(FileStore(dir).get_int("money"), 30);
  }
}

TEST_F(FileStoreTest, AStoreFileThatIsADirectoryIsLeftAloneAndSavesFail) {
  fs::create_directories(file() / "child");
  LogCapture log;
  FileStore store(dir);
  EXPECT_EQ(log.warnings().size(), 1u);
  store.set_int("day", 1);
  EXPECT_FALSE(store.save());
  EXPECT_EQ(log.warnings().size(), 2u);
  EXPECT_TRUE(fs::is_directory(file() / "child"));
}

class EnvVar {
 public:
  EnvVar(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~EnvVar() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(DefaultStoreDir, CommandLineBeatsEnvironmentBeatsDataHomeBeatsHome) {
  const struct {
    std::optional<std::string> cli;
    const char* store_env;
    const char* data_home;
    const char* home;
    const char* expected;
  } cases[] = {
      {"/cli", "/env", "/xdg", "/home/p", "/cli"},
      {std::nullopt, "/env", "/xdg", "/home/p", "/env"},
      {"", "/env", "/xdg", "/home/p", "/env"},
      {std::nullopt, nullptr, "/xdg", "/home/p", "/xdg/bankday"},
      {std::nullopt, "", "/xdg", "/home/p", "/xdg/bankday"},
      {std::nullopt, nullptr, nullptr, "/home/p", "/home/p/.local/share/bankday"},
      {std::nullopt, nullptr, "", "/home/p", "/home/p/.local/share/bankday"},
      {std::nullopt, nullptr, "relative/xdg", "/home/p", "/home/p/.local/share/bankday"},
  };
  for (const auto& c : cases) {
    EnvVar store_env("BANKDAY_STORE", c.store_env);
    EnvVar data_home("XDG_DATA_HOME", c.data_home);
    EnvVar home("HOME", c.home);
    EXPECT_EQ(engine::default_store_dir(c.cli), fs::path(c.expected)) << c.expected;
  }
}

// Two sets that differ in every value and in their keys, large enough that a
// kill often lands in the middle of writing one.
Values value_set(int which) {
  Values v;
  for (int i = 0; i < 200; ++i) {
    const std::string key = "key " + std::to_string(i);
    if (i % 2) {
      v[key] = which * 100000 + i;
    } else {
      v[key] = std::string(40, which ? 'b' : 'a') + "\n" + std::to_string(i);
    }
  }
  v[which ? "only in b" : "only in a"] = which;
  return v;
}

TEST_F(FileStoreTest, KillAtAnyMomentLeavesExactlyTheOldOrTheNewContent) {
  const Values sets[2] = {value_set(0), value_set(1)};
  {
    FileStore store(dir);
    assign(store, sets[0]);
    ASSERT_TRUE(store.save());
  }
  int seen[2] = {0, 0};
  for (int round = 0; round < 200; ++round) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      engine::Log::set_echo_to_stderr(false);
      FileStore store(dir);
      const char go = 1;
      (void)!::write(ready[1], &go, 1);
      for (int n = 1;; ++n) {
        assign(store, sets[n % 2]);
        store.save();
      }
    }
    ::close(ready[1]);
    char go = 0;
    const bool child_ready = ::read(ready[0], &go, 1) == 1;
    ::close(ready[0]);
    // Kill at moments spread over the first few milliseconds of saving.
    if (child_ready) ::usleep(static_cast<useconds_t>((round * 379) % 4000));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(child_ready);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child only ends by the kill";

    LogCapture log;
    FileStore store(dir);
    ASSERT_TRUE(log.warnings().empty()) << "round " << round << ": " << log.warnings()[0];
    const bool is_a = store.values() == sets[0];
    const bool is_b = store.values() == sets[1];
    ASSERT_TRUE(is_a || is_b) << "round " << round << ": " << store.values().size() << " keys";
    ++seen[is_b ? 1 : 0];
  }
  EXPECT_FALSE(fs::exists(aside(1)));
  // Both sets were really written during the run, so the kills met live saves.
  EXPECT_GT(seen[0], 0);
  EXPECT_GT(seen[1], 0);
}

}  // namespace
