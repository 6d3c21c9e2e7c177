// The autoplay from boot: every level of the list played in build order by
// its bot through the pointer, each level that pays storing its reward once,
// and the run ending after the last level: back at scene 1 when that level
// moves on, or where it stops when it stops at its final state. A level that
// stops before the last counts as played, and the run goes on.
#include <gtest/gtest.h>

#include "app/autoplay.h"
#include "app/level_table.h"
#include "frame/reward.h"
#include "frame/rewarding_level.h"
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

TEST_F(Autoplay, ThePatternLevelPaysAndMovesOnLikeTheOthers) {
  auto def = [](std::string_view name) {
    const bankday::SceneEntry* entry = bankday::scene_entry(name);
    return engine::SceneDef{std::string(name), entry->build};
  };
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
