// A seeded storm of random pointer input through the driver on every level of
// the build list, from a wiped store: taps, drags and loose presses, on the
// things the level shows and anywhere around the screen, with steps between.
// Every line gets its one reply, and after any number of completions the store
// holds money = 30 x (day - 1). BANKDAY_STORM_EVENTS sets the events per level
// (3000 by default), BANKDAY_STORM_SEED the seed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "app/driver.h"
#include "app/game_setup.h"
#include "app/level_table.h"
#include "platform/base/log.h"
#include "platform/core/engine.h"

using nlohmann::json;

namespace {

long long env_number(const char* name, long long fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::atoll(v) : fallback;
}

class DriverStorm : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override { engine::Log::set_echo_to_stderr(false); }
  void TearDown() override { engine::Log::set_echo_to_stderr(true); }

  json send(const json& command) {
    const std::string reply = driver.handle(command.dump());
    ++answered;
    EXPECT_EQ(reply.find('\n'), std::string::npos);
    json j = json::parse(reply, nullptr, false);
    if (!j.is_object() || j.value("ok", false) != true) {
      ADD_FAILURE() << command.dump() << " -> " << reply;
      return json::object();
    }
    return j;
  }

  // Money and day as the store holds them now; false when they disagree.
  bool store_agrees(int& day) {
    const json values = send({{"op", "store"}})["values"];
    day = values.contains("day") ? values["day"].get<int>() : 1;
    const int money = values.contains("money") ? values["money"].get<int>() : 0;
    return money == 30 * (day - 1);
  }

  // Where the pointer goes: a visible object's screen point, or anywhere on
  // and a little beyond the screen.
  glm::vec2 somewhere() {
    if (!targets.empty() && coin(rng) < 0.6) {
      return targets[std::uniform_int_distribution<size_t>(0, targets.size() - 1)(rng)];
    }
    const glm::vec2 size(game.screen_size());
    return {std::uniform_real_distribution<float>(-40.0f, size.x + 40.0f)(rng),
            std::uniform_real_distribution<float>(-40.0f, size.y + 40.0f)(rng)};
  }
  void refresh_targets() {
    targets.clear();
    const json found = send({{"op", "find"}, {"match", "*"}});
    for (const json& o : found["objects"]) {
      if (o.value("visible", false) && o.contains("screen")) targets.push_back({o["screen"][0], o["screen"][1]});
    }
  }

  engine::Engine game;
  bankday::Driver driver{game};
  std::mt19937 rng;
  std::uniform_real_distribution<double> coin{0.0, 1.0};
  std::vector<glm::vec2> targets;
  long long answered = 0;
};

TEST_P(DriverStorm, EveryLineIsAnsweredAndTheRewardMatchesTheDays) {
  const int level = GetParam();
  const long long events = env_number("BANKDAY_STORM_EVENTS", 3000);
  rng.seed(static_cast<unsigned>(env_number("BANKDAY_STORM_SEED", 20261223) + level));
  bankday::setup_game(game);
  game.store().set_int("money", 123456);  // the boot scene wipes whatever was there
  game.store().set_int("day", 77);
  game.load_scene_now(0);
  send({{"op", "step"}, {"frames", 2}});
  send({{"op", "load"}, {"index", level}});
  int day = 0;
  ASSERT_TRUE(store_agrees(day));

  bool pressed = false;
  int scene = level;
  for (long long i = 0; i < events && !HasFailure(); ++i) {
    if (i % 40 == 0) refresh_targets();
    const double pick = coin(rng);
    if (pick < 0.35) {
      const glm::vec2 at = somewhere();
      const char* phase = !pressed ? "down" : coin(rng) < 0.7 ? "move" : "up";
      pressed = std::string(phase) != "up";
      send({{"op", "pointer"}, {"phase", phase}, {"x", at.x}, {"y", at.y}});
    } else if (pick < 0.6) {
      send({{"op", "step"}, {"frames", std::uniform_int_distribution<int>(1, 12)(rng)}});
    } else if (pick < 0.8) {
      const glm::vec2 at = somewhere();
      send({{"op", "tap"}, {"x", at.x}, {"y", at.y}});
      pressed = false;
    } else {
      json points = json::array();
      const int n = std::uniform_int_distribution<int>(2, 24)(rng);
      const glm::vec2 from = somewhere(), to = somewhere();
      for (int k = 0; k < n; ++k) {
        const glm::vec2 p = glm::mix(from, to, static_cast<float>(k) / static_cast<float>(n - 1));
        points.push_back({p.x, p.y});
      }
      send({{"op", "drag"}, {"points", points}});
      pressed = false;
    }
    if (i % 25 == 0 || i + 1 == events) {
      const json now = send({{"op", "scene"}});
      if (now.value("index", scene) != scene) {
        scene = now["index"];
        refresh_targets();
      }
      ASSERT_TRUE(store_agrees(day)) << "after event " << i << ": " << send({{"op", "store"}}).dump();
    }
  }
  RecordProperty("completions", day - 1);
  RecordProperty("lines", std::to_string(answered));
  std::printf("level %d: %lld events, %lld lines answered, %d completions\n", level, events, answered, day - 1);
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, DriverStorm,
                         ::testing::Range(1, static_cast<int>(bankday::build_list_table().size())),
                         [](const ::testing::TestParamInfo<int>& row) {
                           return std::string(bankday::build_list_table()[static_cast<size_t>(row.param)].name);
                         });

}  // namespace
