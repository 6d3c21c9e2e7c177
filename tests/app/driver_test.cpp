// The JSON line driver, in process and through the real executable.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "app/driver.h"
#include "app/game_setup.h"
#include "platform/base/log.h"
#include "platform/core/engine.h"

using nlohmann::json;

namespace {

// Drives the game through its JSON line protocol and checks the replies, both by calling the
// driver directly and by piping lines into the built executable. Each fixture test gets a fresh
// game and a driver bound to it, already in scene 0, so frame counts and scene indices start from
// a known point. Commands go through send, which checks the form of the reply and hands it back
// whether it reports success or an error, so tests judge "ok" themselves. Some tests also reach
// into the game behind the driver, to fill its store or hold back its loads, and then look at the
// effect through replies.
class DriverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::set_echo_to_stderr(false);
    bankday::setup_game(game);
    game.load_scene_now(0);
  }
  // The echo switch is static, shared by the whole process, so it is turned back on here for the
  // tests that run afterwards.
  void TearDown() override { engine::Log::set_echo_to_stderr(true); }
  // Parses without exceptions: a reply that is not JSON comes back as a discarded value and fails
  // the check below instead of throwing. These checks are non-fatal, so the caller still receives
  // whatever was parsed.
  json send(const std::string& line) {
    const std::string reply = driver.handle(line);
    EXPECT_EQ(reply.find('\n'), std::string::npos) << "one line per reply";
    json j = json::parse(reply, nullptr, false);
    EXPECT_FALSE(j.is_discarded()) << reply;
    EXPECT_TRUE(j.contains("ok")) << reply;
    return j;
  }
  engine::Engine game;
  // Declared after game because it is built from it: members are constructed in this order and
  // destroyed in reverse, so the game outlives its driver.
  bankday::Driver driver{game};
};

TEST_F(DriverTest, BadCommandsAnswerWithAnErrorAndTheDriverGoesOn) {
  const struct {
    const char* line;
    // A piece of text the error must contain, usually the offending field or value, so the rest of
    // the wording may change freely.
    const char* error_part;
  } cases[] = {
      {"{not json", "malformed"},
      {"[1,2]", "object"},
      {R"({"frames":3})", "op"},
      {R"({"op":"fly"})", "unknown op 'fly'"},
      {R"({"op":"find"})", "name"},
      {R"({"op":"tap","name":"NoSuchThing"})", "NoSuchThing"},
      {R"({"op":"call","name":"NoSuchThing","method":"X"})", "NoSuchThing"},
      {R"({"op":"call","name":"Menu_GameManager","method":"Fly"})", "Fly"},
      {R"({"op":"call","name":"Menu_GameManager"})", "method"},
      {R"({"op":"step","frames":"two"})", "frames"},
      {R"({"op":"step","frames":1,"dt":-1})", "dt"},
      {R"({"op":"step","frames":1,"dt":1e300})", "dt"},
      {R"({"op":"load","index":99})", "99"},
      {R"({"op":"load","index":4294967297})", "4294967297"},
      {R"({"op":"pointer","phase":"sideways","x":1,"y":2})", "phase"},
      {R"({"op":"pointer","phase":5,"x":1,"y":2})", "phase"},
      {R"({"op":"pointer","phase":null,"x":1,"y":2})", "phase"},
      {R"({"op":"drag","points":[[1,2]]})", "points"},
      // Numbers beyond what the game can hold are refused, never wrapped or made infinite.
      {R"({"op":"load","index":18446744073709551615})", "18446744073709551615"},
      {R"({"op":"load","index":-1})", "-1"},
      {R"({"op":"step","frames":1000000000})", "in pieces"},
      {R"({"op":"step","frames":18446744073709551615})", "frames"},
      {R"({"op":"step","frames":-1})", "frames"},
      {R"({"op":"step","dt":3.4e38})", "at most 1"},
      {R"({"op":"step","dt":1.5})", "at most 1"},
      {R"({"op":"step","dt":0})", "dt"},
      {R"({"op":"step","frames":3,"dt":1e-300})", "above 0"},  // rounds to 0 as a float, as --dt 1e-300
      {R"({"op":"step","dt":"fast"})", "dt"},
      {R"({"op":"log","since":18446744073709551615})", "since"},
      {R"({"op":"pointer","phase":"down","x":1e39,"y":2})", "x"},
      {R"({"op":"pointer","phase":"down","x":1,"y":-3.4e38})", "x"},
      {R"({"op":"pointer","phase":"down","x":1e400,"y":2})", "malformed"},  // no JSON number
      {R"({"op":"tap","x":2e6,"y":2})", "x"},
      {R"({"op":"drag","points":[[1,2],[1e39,2]]})", "[x, y]"},
      {R"({"op":"call","name":"Menu_GameManager","method":"StartGame","arg":4294967296})", "arg"},
      {R"({"op":"call","name":"Menu_GameManager","method":"StartGame","arg":-1e39})", "arg"},
  };
  for (const auto& c : cases) {
    json r = send(c.line);
    EXPECT_EQ(r["ok"], false) << c.line;
    // Fatal, because get<std::string>() on the next line throws if the error is missing or is not
    // a string.
    ASSERT_TRUE(r["error"].is_string()) << c.line;
    EXPECT_NE(r["error"].get<std::string>().find(c.error_part), std::string::npos) << c.line << " -> " << r["error"];
  }
  // The same driver has now refused every line in the table; a plain query must still succeed.
  EXPECT_EQ(send(R"({"op":"scene"})")["ok"], true);
}

// Each limit itself is accepted, one past it is not.
TEST_F(DriverTest, TheLimitsAreAcceptedAndOnePastThemIsNot) {
  // Indices run from 0 to count - 1, so the count itself is the smallest index past the end.
  const std::string count = std::to_string(game.scene_count());
  const std::string last = std::to_string(game.scene_count() - 1);
  const json past = send(R"({"op":"load","index":)" + count + "}");
  EXPECT_EQ(past["ok"], false);
  EXPECT_NE(past["error"].get<std::string>().find(count), std::string::npos) << past["error"];
  EXPECT_EQ(send(R"({"op":"load","index":)" + last + "}")["ok"], true) << "the last scene of the list";
  EXPECT_EQ(send(R"({"op":"scene"})")["index"], game.scene_count() - 1);
  const json second = send(R"({"op":"step","dt":1})");
  EXPECT_EQ(second["ok"], true) << "a step of exactly 1 s, the documented limit: " << second;
}

// What a hostile or broken client sends: huge lines, deep nesting, huge
// names. Each gets a short error, and the driver answers the next line.
TEST_F(DriverTest, OversizedInputIsRefusedWithAShortError) {
  // 65 open brackets is one level too many. In the accepted line the outer object is one level and
  // the 63 arrays inside it bring the total to exactly 64.
  const std::string deep = std::string(65, '[') + std::string(65, ']');
  const std::string deepest_allowed = R"({"op":"scene","a":)" + std::string(63, '[') + std::string(63, ']') + "}";
  const std::string long_name(200000, 'n');
  const struct {
    std::string line;
    const char* error_part;
  } cases[] = {
      {std::string(bankday::Driver::kMaxLineBytes + 1, ' '), "1048576 bytes"},
      {R"({"op":"find","name":")" + std::string(bankday::Driver::kMaxLineBytes, 'x') + "\"}", "1048576 bytes"},
      {deep, "64 levels"},
      {std::string(1000000, '['), "64 levels"},
      {R"({"op":"tap","name":")" + long_name + "\"}", "200000 bytes"},
      {R"({"op":")" + long_name + "\"}", "unknown op"},
      {R"({"op":"call","name":"Menu_GameManager","method":")" + long_name + "\"}", "no operation"},
  };
  for (const auto& c : cases) {
    // Goes straight to the driver, since the size of the raw reply matters here: a 200000-byte
    // name must not be echoed back in full.
    const std::string reply = driver.handle(c.line);
    EXPECT_LT(reply.size(), 300u) << "the reply echoes at most a short prefix";
    json r = json::parse(reply, nullptr, false);
    ASSERT_TRUE(r.is_object()) << reply;
    EXPECT_EQ(r["ok"], false);
    EXPECT_NE(r["error"].get<std::string>().find(c.error_part), std::string::npos) << reply;
  }
  EXPECT_EQ(send(deepest_allowed)["ok"], true);
  // Brackets inside a string are text, not nesting.
  EXPECT_EQ(send(R"({"op":"find","name":")" + std::string(100, '[') + "\"}")["ok"], true);
  // The frame number in the reply is 3, the three frames asked for here, so none of the lines
  // before it advanced the game.
  EXPECT_EQ(send(R"({"op":"step","frames":3})")["frame"], 3);
}

// Peak resident memory of this process, which Linux reports in KiB. It is a high-water mark that
// does not fall when memory is freed, so a difference between two readings shows only growth
// beyond the earlier peak.
long peak_rss_kib() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// Reading stops gathering a line at the limit: a 20 MB line costs no more
// than the limit, is answered once, and the lines after it are answered too.
TEST_F(DriverTest, ServeAnswersEveryLineAndNeverHoldsAnOversizedOneWhole) {
  // 20u << 20 is 20971520 brackets, about twenty times the 1048576-byte line limit.
  std::string input = std::string(20u << 20, '[') + "\n";
  input += "\n   \n";  // blank lines get no answer
  input += R"({"op":"scene"})" "\n";
  input += R"({"op":"quit"})" "\n";
  input += R"({"op":"scene"})" "\n";  // after the quit: not read
  std::istringstream in(std::move(input));
  std::ostringstream out;
  // Read after the input has been built, so the test's own 20 MB string is already part of the
  // baseline.
  const long before = peak_rss_kib();
  driver.serve(in, out);
  EXPECT_LT(peak_rss_kib() - before, 200 * 1024) << "KiB more at the peak";
  std::vector<json> replies;
  std::istringstream lines(out.str());
  for (std::string l; std::getline(lines, l);) replies.push_back(json::parse(l, nullptr, false));
  // One reply each for the oversized line, the scene query and the quit. The two blank lines and
  // the query after the quit add none. Fatal, because the replies are indexed below.
  ASSERT_EQ(replies.size(), 3u) << out.str().substr(0, 500);
  EXPECT_EQ(replies[0]["ok"], false);
  EXPECT_NE(replies[0]["error"].get<std::string>().find("bytes"), std::string::npos);
  EXPECT_EQ(replies[1]["index"], 0);
  EXPECT_EQ(replies[2]["ok"], true);
  EXPECT_TRUE(driver.quit_requested());

  // A last line with no newline is answered as well.
  bankday::Driver second{game};
  // Served by a new driver, as the first has already been asked to quit. Both share one game,
  // still in scene 0 because nothing has stepped it.
  std::istringstream unended(R"({"op":"scene"})");
  std::ostringstream answer;
  second.serve(unended, answer);
  EXPECT_EQ(json::parse(answer.str())["index"], 0);
}

TEST_F(DriverTest, BootHandsOverToSceneOneAfterTwoSeconds) {
  const json before = send(R"({"op":"log"})");
  // Where the log stands before any step; passed back as "since" below, it leaves out what setup
  // logged.
  const uint64_t since = before["next"];
  // With no "dt", 120 frames come to 2.0 s, so a frame is 1/60 s. After 119 frames the clock is at
  // about 1.983 s and the boot scene still holds; the next frame hands over.
  json r = send(R"({"op":"step","frames":119})");
  EXPECT_EQ(r["scene"], 0);
  r = send(R"({"op":"step","frames":1})");
  EXPECT_EQ(r["scene"], 1);
  EXPECT_NEAR(r["time"].get<double>(), 2.0, 1e-4);
  r = send(R"({"op":"scene"})");
  EXPECT_EQ(r["index"], 1);
  EXPECT_EQ(r["count"], game.scene_count());

  json log = send(R"({"op":"log","since":)" + std::to_string(since) + "}");
  bool found = false;
  for (auto& l : log["lines"]) {
    if (l["text"] == "Going to Random level, Index: 1") {
      EXPECT_EQ(l["level"], "warning");
      found = true;
    }
  }
  EXPECT_TRUE(found) << log.dump();
}

TEST_F(DriverTest, FindDescribesObjectsAndTapReachesControls) {
  json r = send(R"({"op":"find","name":"StartGame"})");
  // Fatal, so that objects[0] below is known to exist.
  ASSERT_EQ(r["objects"].size(), 1u);
  const json& button = r["objects"][0];
  EXPECT_EQ(button["visible"], true);
  EXPECT_NE(std::find(button["components"].begin(), button["components"].end(), "Button"), button["components"].end());
  ASSERT_TRUE(button.contains("screen"));
  // Screen y grows downwards, so a value above 540 means the lower half.
  EXPECT_GT(button["screen"][1].get<double>(), 540.0) << "the play button sits in the lower half";

  // Checks only that a pattern combined with a component filter is accepted and yields a list; an
  // empty list passes too.
  r = send(R"({"op":"find","match":"*Pill","component":"Image"})");
  EXPECT_TRUE(r["objects"].is_array());

  // The boot scene's PLAY control skips the 2 s wait.
  r = send(R"({"op":"tap","name":"StartGame"})");
  ASSERT_EQ(r["ok"], true) << r.dump();
  // No step is sent between the tap and this query, so the scene change has to be visible without
  // one.
  EXPECT_EQ(send(R"({"op":"scene"})")["index"], 1);
}

// A load the game holds back (the web page's levels not in yet) is answered
// at once, saying what waits; it goes ahead by itself once let.
TEST_F(DriverTest, ALoadHeldBackSaysWhatWaitsAndGoesAheadLater) {
  // Captured by reference, so setting it later changes what the game's hold condition answers. The
  // game outlives this local, so the condition must not be asked again once the test body has
  // returned.
  bool levels_in = false;
  game.hold_loads_until([&](const engine::SceneDef& scene) { return levels_in || scene.name == "Boot"; });
  json r = send(R"({"op":"load","index":2})");
  ASSERT_EQ(r["ok"], true) << r.dump();
  EXPECT_EQ(r["index"], 0) << r.dump();
  EXPECT_EQ(r["waiting"], game.build_list()[2].name) << r.dump();
  // Five frames are about 0.08 s, far short of the boot scene's own 2 s handover, so staying in
  // scene 0 shows the load is still held.
  EXPECT_EQ(send(R"({"op":"step","frames":5})")["scene"], 0);
  levels_in = true;
  // The load is not sent again: the waiting one goes through within this single step.
  EXPECT_EQ(send(R"({"op":"step"})")["scene"], 2);
  r = send(R"({"op":"load","index":3})");
  EXPECT_EQ(r["index"], 3) << r.dump();
  EXPECT_FALSE(r.contains("waiting")) << r.dump();
}

TEST_F(DriverTest, StoreListsEveryKeyAndQuitEndsTheSession) {
  game.store().set_int("money", 30);
  game.store().set_string("name", "Ada");
  json r = send(R"({"op":"store"})");
  EXPECT_EQ(r["values"]["money"], 30);
  EXPECT_EQ(r["values"]["name"], "Ada");
  // Checked before the quit as well, so the flag is known to change because of the command.
  EXPECT_FALSE(driver.quit_requested());
  EXPECT_EQ(send(R"({"op":"quit"})")["ok"], true);
  EXPECT_TRUE(driver.quit_requested());
}

// The executable speaks the same protocol on stdin/stdout, logs only on stderr.
TEST(DriverProcess, ScriptedFromAShell) {
  // The second line is three megabytes of '['.
  const std::string cmd = std::string("{ printf '%s\\n' '{\"op\":\"step\",\"frames\":120}'; "
                                      "head -c 3000000 /dev/zero | tr '\\0' '['; echo; printf '%s\\n' "
                                      "'{\"op\":\"scene\"}' '{\"op\":\"quit\"}'; } | ") +
                          BANKDAY_BINARY + " --headless --driver --store \"$(mktemp -d)\" 2>/dev/null";
  FILE* p = popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::vector<json> replies;
  char buf[4096];
  while (fgets(buf, sizeof buf, p)) replies.push_back(json::parse(buf, nullptr, false));
  // A pipeline's status is that of its last command, here the game, so 0 means it exited cleanly
  // after the quit.
  ASSERT_EQ(pclose(p), 0);
  // fgets splits any reply longer than 4095 characters, so this count also relies on each reply
  // fitting the buffer.
  ASSERT_EQ(replies.size(), 4u);
  EXPECT_EQ(replies[0]["scene"], 1);
  EXPECT_EQ(replies[1]["ok"], false);
  // Still scene 1, where the 120 frames led: the refused three-megabyte line changed nothing.
  EXPECT_EQ(replies[2]["index"], 1);
  EXPECT_EQ(replies[3]["ok"], true);
}

}  // namespace
