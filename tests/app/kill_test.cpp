// The real executable killed while it plays: a child plays the levels from a
// store with progress in it, to its saves, and is killed at a random moment,
// a few hundred times (BANKDAY_KILL_ROUNDS), fewer on a machine so slow that
// they would outlast the test's time limit. Every store it leaves opens
// without a warning and holds the old values or those of a later completion,
// never anything in between.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <thread>

#include "app/level_table.h"
#include "platform/store/file_store.h"
#include "support/log_capture.h"

namespace fs = std::filesystem;

namespace {

constexpr int kOldMoney = 300, kOldDay = 11;

void write_old_values(const fs::path& dir) {
  engine::FileStore store(dir);
  store.delete_all();
  store.set_int("money", kOldMoney);
  store.set_int("day", kOldDay);
  ASSERT_TRUE(store.save());
}

// Starts the game on scene 1 (which keeps the store), a bot playing it.
pid_t start_game(const fs::path& dir) {
  const pid_t child = ::fork();
  if (child == 0) {
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 1);
    ::dup2(null, 2);
    ::execl(BANKDAY_BINARY, BANKDAY_BINARY, "--headless", "--autoplay", "--scene", "1", "--store", dir.c_str(),
            static_cast<char*>(nullptr));
    ::_exit(127);
  }
  return child;
}

TEST(KillDuringPlay, EveryStoreLeftHoldsTheOldOrALaterCompletedState) {
  char pattern[] = "/tmp/bankday-kill-XXXXXX";
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  const fs::path dir = pattern;
  const char* rounds_env = std::getenv("BANKDAY_KILL_ROUNDS");
  const int rounds = rounds_env && *rounds_env ? std::atoi(rounds_env) : 300;
  const int levels = static_cast<int>(bankday::build_list_table().size()) - 1;

  // One whole run first: how long the child plays before it ends by itself.
  write_old_values(dir);
  const auto started = std::chrono::steady_clock::now();
  int status = 0;
  const pid_t whole = start_game(dir);
  ASSERT_EQ(::waitpid(whole, &status, 0), whole);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the unkilled run plays to its end";
  const auto run_time = std::chrono::steady_clock::now() - started;
  // The levels that pay have each paid once (the last ones may stop without a reward).
  const int paid = engine::FileStore(dir).get_int("day") - kOldDay;
  ASSERT_GE(paid, 1);
  ASSERT_LE(paid, levels);
  ASSERT_EQ(engine::FileStore(dir).get_int("money"), kOldMoney + 30 * paid);

  std::mt19937 rng(20261223);
  std::uniform_int_distribution<long long> moment(
      0, std::chrono::duration_cast<std::chrono::microseconds>(run_time).count() * 11 / 10);
  // A busy two-core machine plays several times slower; the rounds stop
  // early there (after the fiftieth at least) rather than run into the limit.
  constexpr auto kKillBudget = std::chrono::seconds(150);
  constexpr int kFewestRounds = 50;
  const auto kills_started = std::chrono::steady_clock::now();
  int untouched = 0, advanced = 0, played = 0;
  for (int round = 0; round < rounds; ++round, ++played) {
    if (round >= kFewestRounds && std::chrono::steady_clock::now() - kills_started > kKillBudget) break;
    write_old_values(dir);
    const pid_t child = start_game(dir);
    std::this_thread::sleep_for(std::chrono::microseconds(moment(rng)));
    ::kill(child, SIGKILL);
    ASSERT_EQ(::waitpid(child, &status, 0), child);

    testing_support::LogCapture log;
    const engine::FileStore store(dir);
    ASSERT_TRUE(log.warnings().empty()) << "round " << round << ": " << log.warnings()[0];
    ASSERT_EQ(store.values().size(), 2u) << "round " << round;
    const int completed = store.get_int("day") - kOldDay;
    ASSERT_GE(completed, 0) << "round " << round;
    ASSERT_LE(completed, paid) << "round " << round;
    ASSERT_EQ(store.get_int("money"), kOldMoney + 30 * completed) << "round " << round;
    ++(completed == 0 ? untouched : advanced);
  }
  // The kills fell both before and after saves.
  if (played >= kFewestRounds) {
    EXPECT_GT(untouched, 0);
    EXPECT_GT(advanced, 0);
  }
  std::printf("%d kills: %d left the old values, %d a later state\n", played, untouched, advanced);
  std::error_code ec;
  fs::remove_all(dir, ec);
}

}  // namespace
