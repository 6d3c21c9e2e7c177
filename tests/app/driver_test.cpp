// The JSON line driver, in process and through the real executable.
#include <gtest/gtest.h>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

#include "app/driver.h"
#include "app/game_setup.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

using nlohmann::json;

namespace {

class DriverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::set_echo_to_stderr(false);
    bankday::setup_game(game);
    game.load_scene_now(0);
  }
  void TearDown() override { engine::Log::set_echo_to_stderr(true); }
  json send(const std::string& line) {
    const std::string reply = driver.handle(line);
    EXPECT_EQ(reply.find('\n'), std::string::npos) << "one line per reply";
    json j = json::parse(reply, nullptr, false);
    EXPECT_FALSE(j.is_discarded()) << reply;
    EXPECT_TRUE(j.contains("ok")) << reply;
    return j;
  }
  engine::Engine game;
  bankday::Driver driver{game};
};

TEST_F(DriverTest, BadCommandsAnswerWithAnErrorAndTheDriverGoesOn) {
  const struct {
    const char* line;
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
  };
  for (const auto& c : cases) {
    json r = send(c.line);
    EXPECT_EQ(r["ok"], false) << c.line;
    ASSERT_TRUE(r["error"].is_string()) << c.line;
    EXPECT_NE(r["error"].get<std::string>().find(c.error_part), std::string::npos) << c.line << " -> " << r["error"];
  }
  EXPECT_EQ(send(R"({"op":"scene"})")["ok"], true);
}

TEST_F(DriverTest, BootHandsOverToSceneOneAfterTwoSeconds) {
  const json before = send(R"({"op":"log"})");
  const uint64_t since = before["next"];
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
  ASSERT_EQ(r["objects"].size(), 1u);
  const json& button = r["objects"][0];
  EXPECT_EQ(button["visible"], true);
  EXPECT_NE(std::find(button["components"].begin(), button["components"].end(), "Button"), button["components"].end());
  ASSERT_TRUE(button.contains("screen"));
  EXPECT_GT(button["screen"][1].get<double>(), 540.0) << "the play button sits in the lower half";

  r = send(R"({"op":"find","match":"*Pill","component":"Image"})");
  EXPECT_TRUE(r["objects"].is_array());

  // The boot scene's PLAY control skips the 2 s wait.
  r = send(R"({"op":"tap","name":"StartGame"})");
  ASSERT_EQ(r["ok"], true) << r.dump();
  EXPECT_EQ(send(R"({"op":"scene"})")["index"], 1);
}

TEST_F(DriverTest, StoreListsEveryKeyAndQuitEndsTheSession) {
  game.store().set_int("money", 30);
  game.store().set_string("name", "Ada");
  json r = send(R"({"op":"store"})");
  EXPECT_EQ(r["values"]["money"], 30);
  EXPECT_EQ(r["values"]["name"], "Ada");
  EXPECT_FALSE(driver.quit_requested());
  EXPECT_EQ(send(R"({"op":"quit"})")["ok"], true);
  EXPECT_TRUE(driver.quit_requested());
}

// The executable speaks the same protocol on stdin/stdout, logs only on stderr.
TEST(DriverProcess, ScriptedFromAShell) {
  const std::string cmd = std::string("printf '%s\\n' '{\"op\":\"step\",\"frames\":120}' 'oops' "
                                      "'{\"op\":\"scene\"}' '{\"op\":\"quit\"}' | ") +
                          BANKDAY_BINARY + " --headless --driver --store \"$(mktemp -d)\" 2>/dev/null";
  FILE* p = popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::vector<json> replies;
  char buf[4096];
  while (fgets(buf, sizeof buf, p)) replies.push_back(json::parse(buf, nullptr, false));
  ASSERT_EQ(pclose(p), 0);
  ASSERT_EQ(replies.size(), 4u);
  EXPECT_EQ(replies[0]["scene"], 1);
  EXPECT_EQ(replies[1]["ok"], false);
  EXPECT_EQ(replies[2]["index"], 1);
  EXPECT_EQ(replies[3]["ok"], true);
}

}  // namespace
