// Command-line parsing: good options land in Options, a bad one is named.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

#include "app/cli.h"
#include "app/game_setup.h"
#include "app/bots/bots.h"
#include "app/level_table.h"
#include "frame/reward.h"
#include "platform/store/file_store.h"
#include "support/log_capture.h"
#include "support/rewarded_levels.h"

namespace {

// Runs a shell command; returns what it printed (stdout and stderr together) and its exit status.
struct Ran {
  std::string output;
  int status = -1;
};
Ran run(const std::string& command) {
  Ran r;
  FILE* p = popen((command + " 2>&1").c_str(), "r");
  if (!p) return r;
  char buffer[4096];
  size_t got = 0;
  while ((got = fread(buffer, 1, sizeof buffer, p)) > 0) r.output.append(buffer, got);
  r.status = WEXITSTATUS(pclose(p));
  return r;
}

// Runs `command` (through sh) until it has said `text`, then watches it for
// `then` more: whether it was still running at the end (it is stopped then),
// and all it printed (stdout and stderr together). The wait for the text has
// no other limit than a generous one, so a busy machine only makes it slower.
struct Watched {
  std::string output;
  bool said = false;
  bool still_running = false;
};
Watched run_until_said(const std::string& command, const std::string& text, std::chrono::milliseconds then) {
  constexpr std::chrono::milliseconds kPatience{120000};
  Watched w;
  int out[2];
  if (pipe(out) != 0) return w;
  const pid_t child = fork();
  if (child < 0) return w;
  if (child == 0) {
    dup2(out[1], 1);
    dup2(out[1], 2);
    close(out[0]);
    close(out[1]);
    execl("/bin/sh", "sh", "-c", ("exec " + command).c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(out[1]);
  // Reads what comes within `limit`: false at the end of the output (the
  // program ended) or when nothing came.
  auto read_some = [&](std::chrono::milliseconds limit) {
    pollfd fd{out[0], POLLIN, 0};
    if (poll(&fd, 1, static_cast<int>(limit.count())) <= 0) return false;
    char buffer[4096];
    const ssize_t got = read(out[0], buffer, sizeof buffer);
    if (got <= 0) return false;
    w.output.append(buffer, static_cast<size_t>(got));
    return true;
  };
  while (!w.said && read_some(kPatience)) w.said = w.output.find(text) != std::string::npos;
  if (w.said) {
    const auto until = std::chrono::steady_clock::now() + then;
    w.still_running = true;
    for (auto now = std::chrono::steady_clock::now(); now < until; now = std::chrono::steady_clock::now()) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - now) + std::chrono::milliseconds(1);
      pollfd fd{out[0], POLLIN, 0};
      if (poll(&fd, 1, static_cast<int>(left.count())) == 0) break;  // quiet, and running
      if (!read_some(std::chrono::milliseconds(0))) {
        w.still_running = false;  // the end of its output: it ended
        break;
      }
    }
  }
  kill(child, SIGTERM);
  while (read_some(kPatience)) {
  }
  close(out[0]);
  waitpid(child, nullptr, 0);
  return w;
}

std::string temp_store() {
  char dir[] = "/tmp/bankday-cli-XXXXXX";
  return mkdtemp(dir) ? dir : "/tmp";
}

// Every scene --scene accepts, as the game's own lists hold them.
std::vector<std::string> every_scene_name() {
  std::vector<std::string> names;
  for (const auto& scene : bankday::build_list_table()) names.push_back(std::string(scene.name));
  for (const auto& scene : bankday::extra_scene_table()) names.push_back(std::string(scene.name));
  return names;
}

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
  EXPECT_FALSE(o->clumsy);
  auto clumsy = bankday::parse_options({"--headless", "--autoplay", "--clumsy", "--seed", "5"}, error);
  ASSERT_TRUE(clumsy) << error;
  EXPECT_TRUE(clumsy->autoplay && clumsy->clumsy);
  EXPECT_NE(bankday::usage().find("--clumsy"), std::string::npos) << "listed in --help";
}

TEST(Cli, BadArgumentsAreNamed) {
  const struct {
    std::vector<std::string> args;
    const char* named;
  } cases[] = {
      {{"--frobnicate"}, "--frobnicate"},   {{"--seed"}, "--seed"},          {{"--seed", "abc"}, "abc"},
      {{"--frames", "-4"}, "-4"},           {{"--dt", "0"}, "--dt"},         {{"--size", "big"}, "big"},
      {{"--size", "10x10"}, "--size"},      {{"--driver", "--autoplay"}, "--autoplay"},
      {{"--clumsy"}, "--autoplay"},
      // Past int, signs, spaces and trailing text: each refused whole.
      {{"--size", "4294967936x360"}, "4294967936x360"}, {{"--size", "640x99999999999999999999"}, "--size"},
      {{"--size", "+640x360"}, "+640x360"},             {{"--size", "640x 360"}, "640x 360"},
      {{"--size", "640x360x"}, "640x360x"},             {{"--size", "640"}, "640"},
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

TEST(Cli, HelpAndABadSceneListEveryScene) {
  const std::string bin = std::string(BANKDAY_BINARY) + " ";
  const Ran help = run(bin + "--help");
  const Ran bad_name = run("BANKDAY_STORE=" + temp_store() + " " + bin + "--headless --scene NoSuchScene --frames 1");
  const Ran bad_index = run("BANKDAY_STORE=" + temp_store() + " " + bin + "--headless --scene 77 --frames 1");
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(bad_name.status, 2);
  EXPECT_EQ(bad_index.status, 2);
  // The list's own bounds: one past the last index is refused, the last is played.
  const std::string count = std::to_string(bankday::build_list_table().size());
  const std::string last = std::to_string(bankday::build_list_table().size() - 1);
  EXPECT_EQ(run("BANKDAY_STORE=" + temp_store() + " " + bin + "--headless --scene " + count + " --frames 1").status, 2);
  EXPECT_EQ(run("BANKDAY_STORE=" + temp_store() + " " + bin + "--headless --scene " + last + " --frames 1").status, 0);
  EXPECT_NE(bad_name.output.find("'NoSuchScene' is not a scene"), std::string::npos) << bad_name.output;
  ASSERT_GE(every_scene_name().size(), 2u);
  for (const std::string& name : every_scene_name()) {
    for (const Ran* r : {&help, &bad_name, &bad_index}) EXPECT_NE(r->output.find(name), std::string::npos) << r->output;
  }
  // Scenes in the build list go with their index, the one --scene N takes.
  EXPECT_NE(help.output.find("0 " + std::string(bankday::build_list_table()[0].name)), std::string::npos) << help.output;
  EXPECT_NE(help.output.find("1 " + std::string(bankday::build_list_table()[1].name)), std::string::npos) << help.output;
}

// With no display, a scene that no bot plays runs headless until stopped
// instead of failing; one that a bot plays is played through and exits.
TEST(Cli, TheModeFollowsWhatWasAskedAndWhatTheMachineOffers) {
  using bankday::ModeInputs;
  struct Case {
    const char* what;
    ModeInputs in;
    bool window, driver, autoplay, no_display;
  };
  const ModeInputs desk{.window_build = true, .display = true, .bot_plays_start = true};
  ModeInputs server = desk;
  server.display = false;
  auto with = [](ModeInputs in, auto change) {
    change(in);
    return in;
  };
  const Case cases[] = {
      {"a window on a desktop", desk, true, false, false, false},
      {"--autoplay in the window", with(desk, [](ModeInputs& i) { i.autoplay = true; }), true, false, true, false},
      {"--headless on a desktop", with(desk, [](ModeInputs& i) { i.headless = true; }), false, false, false, false},
      {"--driver", with(desk, [](ModeInputs& i) { i.driver = true; }), false, true, false, false},
      {"no display: the bot plays", server, false, false, true, true},
      {"no display, no bot for the scene", with(server, [](ModeInputs& i) { i.bot_plays_start = false; }), false, false,
       false, true},
      {"no display, --frames: runs them", with(server, [](ModeInputs& i) { i.frames_given = true; }), false, false, false,
       true},
      {"no display, --autoplay", with(server, [](ModeInputs& i) { i.autoplay = true; }), false, false, true, true},
      {"--screenshot needs no display", with(server, [](ModeInputs& i) { i.screenshot = true; }), true, false, false,
       false},
      {"--headless --autoplay", with(server, [](ModeInputs& i) { i.headless = i.autoplay = true; }), false, false, true,
       false},
      {"a build without windows", with(desk, [](ModeInputs& i) { i.window_build = false; }), false, false, true, true},
  };
  for (const Case& c : cases) {
    const bankday::RunMode m = bankday::choose_mode(c.in);
    EXPECT_EQ(m.window, c.window) << c.what;
    EXPECT_EQ(m.driver, c.driver) << c.what;
    EXPECT_EQ(m.autoplay, c.autoplay) << c.what;
    EXPECT_EQ(m.no_display, c.no_display) << c.what;
  }
}

TEST(Cli, NoDisplayRunsASceneWithoutABotHeadless) {
  const std::string no_display = "env -u DISPLAY -u WAYLAND_DISPLAY BANKDAY_STORE=" + temp_store() + " ";
  // A scene that no bot plays.
  std::string scene;
  for (const auto& entry : bankday::extra_scene_table()) {
    if (!bankday::bot_for(entry.name)) scene = entry.name;
  }
  ASSERT_FALSE(scene.empty());
  // Still running 3 s after it said how it runs, not failed.
  const Watched unplayed = run_until_said(no_display + BANKDAY_BINARY + " --scene " + scene,
                                          "running scene '" + scene + "' headless (no bot plays it)",
                                          std::chrono::seconds(3));
  EXPECT_TRUE(unplayed.said) << unplayed.output;
  EXPECT_TRUE(unplayed.still_running) << unplayed.output;
  EXPECT_EQ(unplayed.output.find("autoplay"), std::string::npos) << unplayed.output;

  const Ran played = run(no_display + BANKDAY_BINARY + " --scene " + std::string(bankday::build_list_table()[1].name));
  EXPECT_EQ(played.status, 0) << played.output;
  EXPECT_NE(played.output.find("playing headless with autoplay"), std::string::npos) << played.output;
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
  // Every level that pays has paid once, from the store the boot scene wiped.
  testing_support::LogCapture quiet;
  engine::Engine game;
  bankday::setup_game(game);
  const int rewarded = testing_support::rewarded_levels(game);
  EXPECT_EQ(store.get_int("money"), kLevelReward * rewarded);
  EXPECT_EQ(store.get_int("day"), 1 + rewarded);
}

// A clumsy run cut short fails naming its hand's seed, so it can be played again.
TEST(Cli, AClumsyRunThatDoesNotFinishPrintsItsSeed) {
  const Ran ran = run(std::string(BANKDAY_BINARY) + " --headless --autoplay --clumsy --seed 9 --frames 30 --store " +
                      temp_store());
  EXPECT_EQ(ran.status, 1) << ran.output;
  EXPECT_NE(ran.output.find("before every level was played (clumsy play, seed 9)"), std::string::npos) << ran.output;
}

}  // namespace

namespace {

// A screenshot of the bots' play is taken on its frame and the run ends there
// with the picture's status, not as an unfinished autoplay.
TEST(Cli, AScreenshotOfTheBotsPlayExitsZeroWithThePicture) {
  const std::string dir = temp_store();
  const std::string png = dir + "/shot.png";
  const Ran ran = run(std::string(BANKDAY_BINARY) + " --store " + dir + " --autoplay --screenshot " + png +
                      " --scene 1 --frames 30 --size 320x180");
  EXPECT_EQ(ran.status, 0) << ran.output;
  FILE* f = std::fopen(png.c_str(), "rb");
  ASSERT_NE(f, nullptr) << "no picture written";
  unsigned char magic[4] = {};
  EXPECT_EQ(std::fread(magic, 1, 4, f), 4u);
  std::fclose(f);
  EXPECT_EQ(magic[1], 'P');
  EXPECT_EQ(magic[2], 'N');
}

}  // namespace

namespace {

// The bots' run ending before the frame asked for leaves no picture: the
// game says so and fails, rather than exiting 0 with nothing written.
TEST(Cli, AScreenshotPastTheEndOfTheBotsRunFails) {
  const std::string dir = temp_store();
  const std::string png = dir + "/shot.png";
  const Ran ran = run(std::string(BANKDAY_BINARY) + " --autoplay --screenshot " + png + " --scene " +
                      std::to_string(bankday::build_list_table().size() - 1) + " --frames 1000000 --size 160x90");
  EXPECT_EQ(ran.status, 1) << ran.output;
  EXPECT_NE(ran.output.find("No screenshot: the run ended after frame"), std::string::npos) << ran.output;
  FILE* f = std::fopen(png.c_str(), "rb");
  EXPECT_EQ(f, nullptr) << "a picture was written";
  if (f) std::fclose(f);
}

// A screenshot is the same picture whatever the player's store holds, and a
// screenshot run leaves that store (and the mark of the game that owns it)
// as it found it.
TEST(Cli, AScreenshotLeavesThePlayersStoreAloneAndDoesNotShowIt) {
  const std::string played = temp_store(), fresh = temp_store();
  {
    engine::FileStore store(played);
    store.claim();
    store.set_int("money", 60);
    store.set_int("day", 3);
    ASSERT_TRUE(store.save());
  }
  auto read = [](const std::string& path) {
    std::string text;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
      char buffer[4096];
      size_t got = 0;
      while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, got);
      std::fclose(f);
    }
    return text;
  };
  const std::string store_before = read(played + "/store.dat"), lock_before = read(played + "/store.lock");
  ASSERT_FALSE(store_before.empty());
  ASSERT_FALSE(lock_before.empty());
  auto shot = [&](const std::string& store, const std::string& png) {
    return run("BANKDAY_STORE=" + store + " " + std::string(BANKDAY_BINARY) + " --screenshot " + png +
               " --scene 1 --frames 2 --size 320x180");
  };
  const Ran a = shot(played, played + "/a.png"), b = shot(fresh, fresh + "/b.png");
  ASSERT_EQ(a.status, 0) << a.output;
  ASSERT_EQ(b.status, 0) << b.output;
  const std::string picture = read(played + "/a.png");
  ASSERT_FALSE(picture.empty());
  EXPECT_TRUE(picture == read(fresh + "/b.png")) << "the saved money and day show in the picture";
  EXPECT_EQ(read(played + "/store.dat"), store_before);
  EXPECT_EQ(read(played + "/store.lock"), lock_before) << "the screenshot took the store over";
}

}  // namespace
