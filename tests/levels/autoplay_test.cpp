// The autoplay from boot: every level of the list played in build order by
// its bot through the pointer, each level that pays storing its reward once,
// and the run ending after the last level: back at scene 1 when that level
// moves on, or where it stops when it stops at its final state. A level that
// stops before the last counts as played, and the run goes on.
#include <gtest/gtest.h>

#include "app/autoplay.h"
#include "app/bot.h"
#include "app/level_table.h"
#include "frame/reward.h"
#include "frame/rewarding_level.h"
#include "app/game_setup.h"
#include "levels/cash/money_sorting.h"
#include "scenes/boot_scene.h"
#include "scenes/money_sorting_scene.h"
#include "scenes/sms_hack_scene.h"
#include "support/level_fixture.h"
#include "support/rewarded_levels.h"

namespace {

using Autoplay = testing_support::LevelTest;

TEST_F(Autoplay, PlaysEveryLevelInOrderAndEndsAfterTheLastWithEveryReward) {
  const int rewarded = testing_support::rewarded_levels(game);
  const bool last_stops = game.find_first<RewardingLevel>() == nullptr;  // the last level is loaded now
  // What the run says of each level that pays nothing and moves on by itself.
  std::vector<std::string> unpaid;
  for (int index = 1; index < game.scene_count() - (last_stops ? 1 : 0); ++index) {
    game.load_scene_now(index);
    if (!game.find_first<RewardingLevel>()) {
      unpaid.push_back("Autoplay: scene " + std::to_string(index) + " '" + game.active_scene_name() + "' paid nothing");
    }
  }

  game.load_scene_now(0);
  bankday::Autoplay bot(game);
  std::vector<int> visited{game.active_scene_index()};
  int frame = 0;
  while (bot.tick() && frame++ < 60 * 60 * 15) {
    game.step(kDt);
    if (game.active_scene_index() != visited.back()) visited.push_back(game.active_scene_index());
  }
  ASSERT_TRUE(bot.succeeded()) << bot.failure();

  const int levels = static_cast<int>(bankday::build_list_table().size()) - 1;
  ASSERT_GE(levels, 3);
  std::vector<int> expected;
  for (int i = 0; i <= levels; ++i) expected.push_back(i);
  if (!last_stops) expected.push_back(1);
  EXPECT_EQ(visited, expected);
  EXPECT_EQ(bot.levels_played(), levels);
  EXPECT_EQ(game.store().get_int("money"), kLevelReward * rewarded);
  EXPECT_EQ(game.store().get_int("day"), rewarded + 1);
  for (int i = 1; i <= rewarded; ++i) {
    const std::string saved = "Saved money : " + std::to_string(kLevelReward * i) + " and At Day : " + std::to_string(i + 1);
    EXPECT_EQ(count_lines(engine::LogLevel::Info, saved), 1) << saved;
  }
  EXPECT_EQ(count_lines(engine::LogLevel::Info, "Autoplay: every level played (" + std::to_string(levels) + ")"), 1);
  for (const std::string& line : unpaid) EXPECT_EQ(count_lines(engine::LogLevel::Info, line), 1) << line;
  EXPECT_EQ(count_lines(engine::LogLevel::Info, "Autoplay: scene 1 'MoneySorting' paid nothing"), 0);
}

engine::SceneDef def(std::string_view name) {
  const bankday::SceneEntry* entry = bankday::scene_entry(name);
  return engine::SceneDef{std::string(name), entry->build};
}

TEST_F(Autoplay, AWrongRewardFailsTheRunNamingTheLevel) {
  // What a faulty reward could store in place of +30 money and one day.
  const struct {
    int money, day;
  } faults[] = {{40, 2}, {30, 1}, {30, 3}, {0, 2}};
  for (const auto& fault : faults) {
    SCOPED_TRACE("money " + std::to_string(fault.money) + ", day " + std::to_string(fault.day));
    engine::Engine run;
    bankday::setup_game(run);
    run.set_build_list({def(scenes::kBootScene), def(scenes::kMoneySortingScene), def(scenes::kSmsHackScene)});
    run.load_scene_now(0);
    bankday::Autoplay bot(run);
    bool faulted = false;
    for (int frame = 0; bot.tick() && frame < 60 * 600; ++frame) {
      run.step(kDt);
      if (!faulted && run.active_scene_name() == scenes::kMoneySortingScene && run.store().get_int("money") == 30) {
        run.store().set_int("money", fault.money);
        run.store().set_int("day", fault.day);
        faulted = true;
      }
    }
    ASSERT_TRUE(faulted);
    EXPECT_TRUE(bot.finished());
    EXPECT_FALSE(bot.succeeded());
    EXPECT_NE(bot.failure().find("'MoneySorting'"), std::string::npos) << bot.failure();
  }
}

// Plays boot and the sorting level, whose notes are taken off the table the
// moment they are laid out, so the level stops moving on; returns the game
// time it stopped at (or -1: it never started).
double play_with_sorting_stalled(engine::Engine& run, bankday::Autoplay& bot) {
  run.set_build_list({def(scenes::kBootScene), def(scenes::kMoneySortingScene)});
  run.load_scene_now(0);
  double stalled_at = -1.0;
  for (int frame = 0; bot.tick() && frame < 60 * 300; ++frame) {
    run.step(1.0f / 60.0f);
    if (run.active_scene_name() != scenes::kMoneySortingScene) continue;
    for (SortItem* item : run.find_all<SortItem>()) {
      if (item->game_object().get<SortingSpot>()) continue;
      if (stalled_at < 0.0) stalled_at = run.time();
      run.destroy(item->game_object());
    }
  }
  return stalled_at;
}

TEST_F(Autoplay, ALevelThatStopsProgressingFailsAfter30SecondsNamingItAndItsState) {
  bankday::Autoplay bot(game);
  const double stalled_at = play_with_sorting_stalled(game, bot);
  ASSERT_GE(stalled_at, 0.0);
  ASSERT_TRUE(bot.finished());
  EXPECT_FALSE(bot.succeeded());
  const std::string& why = bot.failure();
  EXPECT_NE(why.find("'MoneySorting'"), std::string::npos) << why;
  EXPECT_NE(why.find("30 s"), std::string::npos) << why;
  EXPECT_NE(why.find("DROPS LEFT: 9"), std::string::npos) << "what the screen shows: " << why;
  EXPECT_LT(game.time() - stalled_at, bankday::Autoplay::kStuckSeconds + 2.0);
  EXPECT_GT(game.time() - stalled_at, bankday::Autoplay::kStuckSeconds - 2.0);
}

// The web page holds level loads back until the levels' code is in: the bot
// waits on the boot scene for as long as that takes (here three times the
// stuck limit), then plays the level as ever.
TEST_F(Autoplay, ALoadHeldBackIsWaitedForHoweverLongThenPlayed) {
  constexpr double kHeldSeconds = 3 * bankday::Autoplay::kStuckSeconds;
  game.set_build_list({def(scenes::kBootScene), def(scenes::kMoneySortingScene)});
  double released_at = -1.0;
  game.hold_loads_until([&](const engine::SceneDef& scene) {
    if (scene.name == scenes::kBootScene || released_at >= 0.0) return true;
    if (game.time() > kHeldSeconds) released_at = game.time();
    return released_at >= 0.0;
  });
  game.load_scene_now(0);
  bankday::Autoplay bot(game);
  double level_at = -1.0;
  for (int frame = 0; bot.tick() && frame < 60 * 300; ++frame) {
    game.step(kDt);
    if (level_at < 0.0 && game.active_scene_name() == scenes::kMoneySortingScene) level_at = game.time();
  }
  ASSERT_TRUE(bot.succeeded()) << bot.failure();
  EXPECT_GT(level_at, kHeldSeconds) << "the level loaded only once the hold let it";
  EXPECT_EQ(bot.levels_played(), 1);
  EXPECT_EQ(game.store().get_int("money"), kLevelReward);
}

// A clumsy run that fails says which hand played it, so the seed replays it:
// the CLI and the page print this message as it stands.
TEST(ClumsyHand, AFailedRunNamesItsSeed) {
  testing_support::LogCapture log;
  engine::Engine run;
  bankday::setup_game(run);
  bankday::Autoplay bot(run);
  bot.set_clumsy(77);
  ASSERT_GE(play_with_sorting_stalled(run, bot), 0.0);
  ASSERT_TRUE(bot.finished());
  EXPECT_FALSE(bot.succeeded());
  EXPECT_NE(bot.failure().find("'MoneySorting'"), std::string::npos) << bot.failure();
  EXPECT_NE(bot.failure().find("(clumsy play, seed 77)"), std::string::npos) << bot.failure();
}

// The clumsy hand on twenty seeds, five to a ctest entry so they run side by
// side; each seed plays the whole list from boot and must finish it.
class ClumsyAutoplay : public testing::TestWithParam<int> {};

TEST_P(ClumsyAutoplay, FinishesEveryLevel) {
  for (int seed = GetParam(); seed < GetParam() + 5; ++seed) {
    testing_support::LogCapture log;
    engine::EngineConfig config;
    config.seed = static_cast<uint64_t>(seed);
    engine::Engine run(std::move(config));
    bankday::setup_game(run);
    run.load_scene_now(0);
    bankday::Autoplay bot(run);
    bot.set_clumsy(static_cast<uint64_t>(seed));
    for (int frame = 0; bot.tick() && frame < 60 * 60 * 30; ++frame) run.step(1.0f / 60.0f);
    EXPECT_TRUE(bot.succeeded()) << "seed " << seed << ": " << bot.failure();
    EXPECT_GE(bot.levels_played(), static_cast<int>(bankday::build_list_table().size()) - 1) << "seed " << seed;
  }
}

INSTANTIATE_TEST_SUITE_P(Seeds, ClumsyAutoplay, testing::Values(1, 6, 11, 16));

TEST(ClumsyHand, MissesByAtMost8PxAndFlicksIn3To6Moves) {
  engine::Engine run;
  bankday::setup_game(run);
  run.load_scene_now(0);
  bankday::BotContext hand(run, 30.0);
  hand.set_clumsy(7);
  std::vector<glm::vec2> downs;
  const auto watching = run.pointer().observe([&](engine::Pointer::Phase phase, glm::vec2 at) {
    if (phase == engine::Pointer::Phase::Down) downs.push_back(at);
  });
  for (int i = 0; i < 200; ++i) {
    auto press = hand.press({100.0f, 100.0f});
    (void)press;
    auto release = hand.release({100.0f, 100.0f});
    (void)release;
  }
  ASSERT_EQ(downs.size(), 200u);
  float widest = 0.0f;
  for (glm::vec2 d : downs) widest = std::max(widest, glm::distance(d, glm::vec2(100.0f)));
  EXPECT_LE(widest, bankday::BotContext::kMiss + 1e-3f);
  EXPECT_GT(widest, bankday::BotContext::kMiss * 0.5f) << "and does miss";
  for (int i = 0; i < 50; ++i) {
    const int steps = hand.stroke_steps(30);
    EXPECT_GE(steps, 3);
    EXPECT_LE(steps, 6);
  }
}

TEST_F(Autoplay, ThePatternLevelPaysAndMovesOnLikeTheOthers) {
  game.set_build_list({def(scenes::kBootScene), def(scenes::kSmsHackScene), def(scenes::kMoneySortingScene)});
  game.load_scene_now(0);
  bankday::Autoplay bot(game);
  for (int frame = 0; bot.tick() && frame < 60 * 600; ++frame) game.step(kDt);
  ASSERT_TRUE(bot.succeeded()) << bot.failure();
  EXPECT_EQ(bot.levels_played(), 2);
  EXPECT_EQ(count_lines(engine::LogLevel::Info, "Saved money : 30 and At Day : 2"), 1) << "the pattern paid first";
  EXPECT_EQ(game.store().get_int("money"), 2 * kLevelReward);
  EXPECT_EQ(game.active_scene_index(), 1) << "the sorting level's panel wrapped the list";
}

}  // namespace
