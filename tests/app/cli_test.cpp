// Command-line parsing: good options land in Options, a bad one is named.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/cli.h"
#include "app/game_setup.h"
#include "frame/reward.h"
#include "platform/store/file_store.h"
#include "support/log_capture.h"
#include "support/rewarded_levels.h"

namespace {

TEST(Cli, ParsesEveryOption) {
  std::string error;
  auto o = bankday::parse_options({"--headless", "--scene", "3", "--seed", "42", "--store", "/tmp/x", "--frames",
                                   "10", "--dt", "0.02", "--driver", "--size", "640x360"},
                                  error);
  ASSERT_TRUE(o) << error;
  EXPECT_TRUE(o->headless);
  EXPECT_EQ(o->scene, "3");
  EXPECT_EQ(o->seed, 42u);
  EXPECT_EQ(o->store_dir, "/tmp/x");
  EXPECT_EQ(o->frames, 10);
  EXPECT_FLOAT_EQ(o->dt, 0.02f);
  EXPECT_TRUE(o->driver);
  EXPECT_EQ(o->size, glm::ivec2(640, 360));
}

TEST(Cli, BadArgumentsAreNamed) {
  const struct {
    std::vector<std::string> args;
    const char* named;
  } cases[] = {
      {{"--frobnicate"}, "--frobnicate"},   {{"--seed"}, "--seed"},          {{"--seed", "abc"}, "abc"},
      {{"--frames", "-4"}, "-4"},           {{"--dt", "0"}, "--dt"},         {{"--size", "big"}, "big"},
      {{"--size", "10x10"}, "--size"},      {{"--driver", "--autoplay"}, "--autoplay"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(bankday::parse_options(c.args, error)) << c.args[0];
    EXPECT_NE(error.find(c.named), std::string::npos) << error;
  }
}

TEST(Cli, BadArgumentExitsWithStatusTwoAndUsageOnStderr) {
  const std::string cmd = std::string(BANKDAY_BINARY) + " --nope 2>&1 >/dev/null | head -2";
  FILE* p = popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  char line1[512] = {}, line2[512] = {};
  ASSERT_TRUE(fgets(line1, sizeof line1, p));
  ASSERT_TRUE(fgets(line2, sizeof line2, p));
  pclose(p);
  EXPECT_NE(std::string(line1).find("--nope"), std::string::npos);
  EXPECT_NE(std::string(line2).find("usage"), std::string::npos);
  EXPECT_EQ(WEXITSTATUS(std::system((std::string(BANKDAY_BINARY) + " --nope 2>/dev/null").c_str())), 2);
  EXPECT_EQ(WEXITSTATUS(std::system(
                ("BANKDAY_STORE=\"$(mktemp -d)\" " + std::string(BANKDAY_BINARY) + " --headless --scene 77 2>/dev/null").c_str())),
            2);
}

// The README's headless play: a bot plays the list through, the game exits 0
// and the store file holds the reward.
TEST(Cli, HeadlessAutoplayPlaysEveryLevelAndSavesTheReward) {
  char dir_template[] = "/tmp/bankday-autoplay-XXXXXX";
  ASSERT_NE(mkdtemp(dir_template), nullptr);
  const std::string dir = dir_template;
  const std::string cmd = std::string(BANKDAY_BINARY) + " --headless --autoplay --store " + dir + " 2>/dev/null";
  EXPECT_EQ(WEXITSTATUS(std::system(cmd.c_str())), 0);
  engine::FileStore store(dir);
  testing_support::LogCapture quiet;
  engine::Engine game;
  bankday::setup_game(game);
  const int rewarded = testing_support::rewarded_levels(game);
  EXPECT_EQ(store.get_int("money"), kLevelReward * rewarded);
  EXPECT_EQ(store.get_int("day"), 1 + rewarded);
}

}  // namespace
