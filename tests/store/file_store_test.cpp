// The crash-safe store file: round trips, damaged files, unusable places,
// failed saves, where the file lives, and saves killed at any instant.
#include <gtest/gtest.h>
#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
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
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1) << "only store.dat";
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

// Lowers one resource limit for the life of the object.
class Limit {
 public:
  Limit(int resource, rlim_t soft) : resource_(resource) {
    ::getrlimit(resource_, &old_);
    rlimit lowered = old_;
    lowered.rlim_cur = soft;
    ::setrlimit(resource_, &lowered);
  }
  ~Limit() { ::setrlimit(resource_, &old_); }

 private:
  int resource_;
  rlimit old_{};
};

// The lowest file descriptor not in use: with that many allowed, the next open fails.
rlim_t lowest_free_fd() {
  const int fd = ::dup(0);
  ::close(fd);
  return static_cast<rlim_t>(fd);
}

// Every name in a directory.
std::vector<std::string> names_in(const fs::path& dir) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

// Failures that root meets too: a file size limit (writes fail), and no file
// descriptor left (the temporary file cannot be created).
TEST_F(FileStoreTest, FailedSaveWarnsLeavesTheOldFileAndKeepsValues) {
  const struct {
    const char* what;
    int resource;
    std::function<rlim_t()> limit;
  } cases[] = {
      {"write fails", RLIMIT_FSIZE, [] { return rlim_t{8}; }},
      {"create fails", RLIMIT_NOFILE, lowest_free_fd},
  };
  const auto old_handler = ::signal(SIGXFSZ, SIG_IGN);  // a write beyond the limit fails instead
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir);
    fs::create_directories(dir);
    FileStore store(dir);
    store.set_int("money", 30);
    ASSERT_TRUE(store.save());
    const std::string old_bytes = read_bytes(file());

    store.set_int("money", 60);
    LogCapture log;
    bool saved = true;
    {
      Limit limit(c.resource, c.limit());
      saved = store.save();
    }
    EXPECT_FALSE(saved);
    const auto warnings = log.warnings();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_TRUE(contains(warnings[0], file().string())) << warnings[0];
    EXPECT_EQ(read_bytes(file()), old_bytes);
    EXPECT_EQ(names_in(dir), std::vector<std::string>{"store.dat"}) << "no temporary file is left";
    EXPECT_EQ(store.get_int("money"), 60);
    EXPECT_EQ(FileStore(dir).get_int("money"), 30);
  }
  ::signal(SIGXFSZ, old_handler);
}

// A link planted where a temporary file could go is never written through,
// and the store file stays a plain file.
TEST_F(FileStoreTest, ASaveNeverFollowsAPlantedLink) {
  const fs::path victim = dir / "victim";
  const fs::path store_dir = dir / "store";
  fs::create_directories(store_dir);
  write_bytes(victim, "precious");
  FileStore store(store_dir);
  // Planted after the store was opened, so only the save itself can avoid it.
  fs::create_symlink(victim, store_dir / "store.dat.tmp");
  fs::create_symlink(victim, store_dir / ("store.dat.tmp-" + std::to_string(::getpid())));
  store.set_int("money", 30);
  ASSERT_TRUE(store.save());
  EXPECT_EQ(read_bytes(victim), "precious");
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(store_dir / "store.dat")));
  EXPECT_EQ(FileStore(store_dir).get_int("money"), 30);
  EXPECT_EQ(read_bytes(victim), "precious");
}

TEST_F(FileStoreTest, OpeningRemovesWhatKilledSavesLeftAndNothingElse) {
  const pid_t gone = ::fork();
  if (gone == 0) ::_exit(0);
  ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);
  const std::string dead = "store.dat.tmp-" + std::to_string(gone);
  write_bytes(dir / "victim", "precious");
  write_bytes(dir / "store.dat.tmp", "older builds' name");
  write_bytes(dir / (dead + "-00ff00ff00ff00ff"), "half a save");
  fs::create_symlink(dir / "victim", dir / (dead + "-1234"));
  write_bytes(dir / "store.dat.tmp-1-abcd", "a running game's save in progress");
  write_bytes(dir / "store.dat.tmpfile", "not ours");
  write_bytes(dir / "store.dat.tmp-notapid", "not ours");
  fs::create_directories(dir / (dead + "-dir"));
  FileStore store(dir);
  std::vector<std::string> kept = {"store.dat.tmp-1-abcd", dead + "-dir", "store.dat.tmp-notapid", "store.dat.tmpfile",
                                   "victim"};
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(names_in(dir), kept);
  EXPECT_EQ(read_bytes(dir / "victim"), "precious");
}

TEST_F(FileStoreTest, OnlyTheNewestFewDamagedFilesAreKept) {
  LogCapture log;
  const char* contents[] = {"first", "second", "third", "fourth", "fifth"};
  for (const char* bytes : contents) {
    write_bytes(file(), bytes);
    const FileStore store(dir);
  }
  EXPECT_EQ(names_in(dir), (std::vector<std::string>{"store.dat.bad-3", "store.dat.bad-4", "store.dat.bad-5"}));
  EXPECT_EQ(read_bytes(aside(3)), "third");
  EXPECT_EQ(read_bytes(aside(5)), "fifth");
  EXPECT_EQ(log.warnings().size(), 5u);
}

// Planted or worn-out numbers of kept-aside files: a number past the top this
// game writes is not its own and is passed over; at the top the kept ones are
// numbered again from 1. Either way the damaged store is kept and saves go on.
TEST_F(FileStoreTest, KeptAsideNumbersAreBoundedAndTheTopStartsAgain) {
  const struct {
    std::vector<std::string> before;
    std::vector<std::string> after;  // besides store.dat
  } cases[] = {
      {{"store.dat.bad-9223372036854775807"}, {"store.dat.bad-1", "store.dat.bad-9223372036854775807"}},
      {{"store.dat.bad-99999999999999999999"}, {"store.dat.bad-1", "store.dat.bad-99999999999999999999"}},
      {{"store.dat.bad-1000000"}, {"store.dat.bad-1", "store.dat.bad-1000000"}},
      {{"store.dat.bad-999998"}, {"store.dat.bad-999998", "store.dat.bad-999999"}},
      {{"store.dat.bad-999997", "store.dat.bad-999998", "store.dat.bad-999999"},
       {"store.dat.bad-1", "store.dat.bad-2", "store.dat.bad-3"}},
      {{"store.dat.bad-999999"}, {"store.dat.bad-1", "store.dat.bad-2"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.before.back());
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (const std::string& name : c.before) write_bytes(dir / name, "kept " + name);
    write_bytes(file(), "damaged");
    LogCapture log;
    FileStore store(dir);
    ASSERT_EQ(log.warnings().size(), 1u);
    EXPECT_TRUE(contains(log.warnings()[0], "kept as " + (dir / c.after[c.after.size() - 1]).string()) ||
                contains(log.warnings()[0], "kept as " + (dir / c.after[0]).string()))
        << log.warnings()[0];
    store.set_int("money", 30);
    EXPECT_TRUE(store.save());
    std::vector<std::string> expected = c.after;
    expected.push_back("store.dat");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names_in(dir), expected);
    EXPECT_EQ(FileStore(dir).get_int("money"), 30);
  }
  // At the top the newest kept files stay, in their order, before the new one.
  EXPECT_EQ(read_bytes(aside(1)), "kept store.dat.bad-999999");
  EXPECT_EQ(read_bytes(aside(2)), "damaged");
}

// A store.dat that is a link stays a link: saves replace its target, through
// a temporary file in the target's own folder, and a damaged target is kept
// aside there.
TEST_F(FileStoreTest, ALinkedStoreFileKeepsItsLinkAndSavesGoToItsTarget) {
  const struct {
    const char* what;
    std::vector<std::pair<std::string, std::string>> links;  // link -> what it names, made in order
    std::string target;                                      // below dir
  } cases[] = {
      {"absolute", {{"store/store.dat", "@/synced/progress.dat"}}, "synced/progress.dat"},
      {"relative", {{"store/store.dat", "../synced/progress.dat"}}, "synced/progress.dat"},
      {"a link to a link", {{"synced/hop.dat", "progress.dat"}, {"store/store.dat", "../synced/hop.dat"}}, "synced/progress.dat"},
      {"to no file yet", {{"store/store.dat", "../synced/new.dat"}}, "synced/new.dat"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir);
    fs::create_directories(dir / "store");
    fs::create_directories(dir / "synced");
    if (std::string(c.what) != "to no file yet") write_bytes(dir / c.target, engine::encode_store({{"day", 4}}));
    for (const auto& [link, to] : c.links) {
      fs::create_symlink(to[0] == '@' ? (dir / to.substr(2)).string() : to, dir / link);
    }
    {
      FileStore store(dir / "store");
      EXPECT_EQ(store.get_int("day"), std::string(c.what) == "to no file yet" ? 0 : 4);
      store.set_int("day", 5);
      ASSERT_TRUE(store.save());
    }
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dir / "store/store.dat")));
    Values values;
    EXPECT_FALSE(engine::decode_store(read_bytes(dir / c.target), values).has_value());
    EXPECT_EQ(values, (Values{{"day", 5}}));
    EXPECT_EQ(FileStore(dir / "store").get_int("day"), 5);
    EXPECT_EQ(names_in(dir / "store"), std::vector<std::string>{"store.dat"}) << "nothing left beside the link";
  }
  // A damaged target is kept aside beside itself; the link then names a new good file.
  write_bytes(dir / "synced/new.dat", "damaged");
  {
    LogCapture log;
    FileStore store(dir / "store");
    ASSERT_EQ(log.warnings().size(), 1u);
    EXPECT_TRUE(contains(log.warnings()[0], "kept as " + (dir / "synced/new.dat.bad-1").string())) << log.warnings()[0];
    store.set_int("day", 6);
    ASSERT_TRUE(store.save());
  }
  EXPECT_EQ(read_bytes(dir / "synced/new.dat.bad-1"), "damaged");
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dir / "store/store.dat")));
  EXPECT_EQ(FileStore(dir / "store").get_int("day"), 6);
}

// Two games on one store folder: the newest to claim it saves; the older one
// is told, once, saves nothing more and shows the notice; what it had in
// memory stays there. The other game is another process here, as in play.
TEST_F(FileStoreTest, TheNewestGameOnAStoreOwnsItAndTheOlderSavesNoMore) {
  FileStore older(dir);
  older.claim();
  older.set_int("day", 3);
  ASSERT_TRUE(older.save());
  EXPECT_EQ(older.superseded_notice(), "");

  const pid_t newer = ::fork();
  if (newer == 0) {
    engine::Log::set_echo_to_stderr(false);
    FileStore store(dir);
    store.claim();
    store.delete_all();  // the newer game's launch wipes the progress
    store.set_int("day", 1);
    ::_exit(store.save() ? 0 : 1);
  }
  int status = -1;
  ASSERT_EQ(::waitpid(newer, &status, 0), newer);
  ASSERT_EQ(WEXITSTATUS(status), 0);

  LogCapture log;
  older.set_int("day", 4);
  EXPECT_FALSE(older.save());
  EXPECT_FALSE(older.save());
  ASSERT_EQ(log.warnings().size(), 1u) << "told once";
  EXPECT_TRUE(contains(log.warnings()[0], "taken over")) << log.warnings()[0];
  EXPECT_EQ(older.superseded_notice(), "Bank Day is open in another window");
  EXPECT_EQ(older.get_int("day"), 4);
  EXPECT_EQ(FileStore(dir).get_int("day"), 1) << "the newer game's save stands";

  // A store that never claimed saves as before; one claimed anew owns it.
  FileStore plain(dir);
  plain.set_int("day", 7);
  EXPECT_TRUE(plain.save());
  FileStore newest(dir);
  newest.claim();
  EXPECT_EQ(newest.superseded_notice(), "");
  EXPECT_TRUE(newest.save());
}

// Runs `body` in a child that cannot read a file only its owner may read (as
// root, the child becomes "nobody" first); the child's exit status.
int unprivileged(const std::function<int()>& body) {
  const pid_t child = ::fork();
  if (child == 0) {
    engine::Log::set_echo_to_stderr(false);
    if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)) {
      ::_exit(100);
    }
    ::_exit(body());
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(FileStoreTest, AStoreFileThatCannotBeReadIsKeptAsideBeforeAnySave) {
  write_bytes(file(), "old progress");
  ASSERT_EQ(::chmod(file().c_str(), 0), 0);
  ASSERT_EQ(::chmod(dir.c_str(), 0777), 0);
  const int status = unprivileged([&] {
    LogCapture log;
    FileStore store(dir);
    const auto warnings = log.warnings();
    if (warnings.size() != 1 || !contains(warnings[0], "could not be read") ||
        !contains(warnings[0], "kept as " + aside(1).string()) || !store.values().empty()) {
      return 1;
    }
    store.set_int("money", 30);
    return store.save() ? 0 : 2;
  });
  ASSERT_EQ(status, 0) << "1: wrong warning, 2: the save failed";
  EXPECT_EQ(read_bytes(aside(1)), "old progress");
  EXPECT_EQ(FileStore(dir).get_int("money"), 30);
}

// A directory, a FIFO: someone's own doing, left as it is; the game plays on
// with its progress in memory.
TEST_F(FileStoreTest, AStoreFileThatIsNoRegularFileIsLeftAloneAndSavesFail) {
  const struct {
    const char* what;
    std::function<void(const fs::path&)> make;
    bool (*still)(const fs::path&);
  } cases[] = {
      {"a directory", [](const fs::path& p) { fs::create_directories(p / "child"); },
       [](const fs::path& p) { return fs::is_directory(p / "child"); }},
      {"a FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); },
       [](const fs::path& p) { return fs::is_fifo(fs::symlink_status(p)); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir);
    fs::create_directories(dir);
    c.make(file());
    LogCapture log;
    FileStore store(dir);
    auto warnings = log.warnings();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_TRUE(contains(warnings[0], c.what)) << warnings[0];
    EXPECT_TRUE(contains(warnings[0], "left alone")) << warnings[0];
    store.set_int("day", 1);
    EXPECT_FALSE(store.save());
    EXPECT_EQ(log.warnings().size(), 2u);
    EXPECT_TRUE(c.still(file()));
    EXPECT_EQ(store.get_int("day"), 1);
  }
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
    // The child tells of every save it finished. Waiting for one or two of
    // them before the kill means the file last held b or a, whatever the
    // speed of the disk, and the kill lands somewhere in the saves after.
    int saved[2];
    ASSERT_EQ(::pipe(saved), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      engine::Log::set_echo_to_stderr(false);
      ::close(saved[0]);
      FileStore store(dir);
      for (int n = 1;; ++n) {
        assign(store, sets[n % 2]);
        store.save();
        const char done = 1;
        (void)!::write(saved[1], &done, 1);
      }
    }
    ::close(saved[1]);
    const int saves_to_wait_for = 1 + round % 2;
    int saves_seen = 0;
    char done = 0;
    while (saves_seen < saves_to_wait_for && ::read(saved[0], &done, 1) == 1) ++saves_seen;
    // Kill at moments spread over the next few milliseconds of saving.
    if (saves_seen == saves_to_wait_for) ::usleep(static_cast<useconds_t>((round * 379) % 4000));
    ::kill(child, SIGKILL);
    ::close(saved[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_EQ(saves_seen, saves_to_wait_for) << "round " << round;
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child only ends by the kill";

    LogCapture log;
    FileStore store(dir);
    ASSERT_TRUE(log.warnings().empty()) << "round " << round << ": " << log.warnings()[0];
    const bool is_a = store.values() == sets[0];
    const bool is_b = store.values() == sets[1];
    ASSERT_TRUE(is_a || is_b) << "round " << round << ": " << store.values().size() << " keys";
    ++seen[is_b ? 1 : 0];
  }
  EXPECT_EQ(names_in(dir), std::vector<std::string>{"store.dat"}) << "killed saves leave nothing behind";
  // Both sets were left by some kills, so the kills met live saves.
  EXPECT_GT(seen[0], 0);
  EXPECT_GT(seen[1], 0);
}

}  // namespace
