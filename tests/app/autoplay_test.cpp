// Headless autoplay over the whole build list: every level is played through
// the pointer, the store ends at the reward of every level that pays one, and
// a level that stops at its final state counts as played.
#include <gtest/gtest.h>

#include "app/autoplay.h"
#include "app/game_setup.h"
#include "app/level_table.h"
#include "frame/reward.h"
#include "frame/rewarding_level.h"
#include "scenes/boot_scene.h"
#include "scenes/money_sorting_scene.h"
#include "scenes/sms_hack_scene.h"
#include "support/level_fixture.h"
#include "support/rewarded_levels.h"

namespace {

using AutoplayList = testing_support::LevelTest;

// Plays until autoplay finishes (or ten minutes of game time pass).
void play(engine::Engine& game, bankday::Autoplay& bot) {
  for (int frame = 0; bot.tick() && frame < 60 * 600; ++frame) game.step(1.0f / 60.0f);
}

TEST_F(AutoplayList, PlaysBootAndEveryLevelAndEndsWithTheRewardOfEachThatPays) {
  const int rewarded = testing_support::rewarded_levels(game);
  game.load_scene_now(0);
  bankday::Autoplay bot(game);
  play(game, bot);
  ASSERT_TRUE(bot.succeeded()) << bot.failure();
  EXPECT_EQ(bot.levels_played(), game.scene_count() - 1);
  EXPECT_EQ(game.store().get_int("money"), kLevelReward * rewarded);
  EXPECT_EQ(game.store().get_int("day"), 1 + rewarded);
  EXPECT_EQ(count_lines(engine::LogLevel::Info,
                        "Autoplay: every level played (" + std::to_string(game.scene_count() - 1) + ")"),
            1);
  // A last level that stops where it ends is where the run ends; one that
  // moves on has wrapped to the first.
  const bool last_stops = game.find_first<RewardingLevel>() == nullptr;
  EXPECT_EQ(game.active_scene_index(), last_stops ? game.scene_count() - 1 : 1);
}

TEST_F(AutoplayList, ALevelThatStopsBeforeTheLastCountsAsPlayedAndTheRunGoesOn) {
  auto def = [](std::string_view name) {
    const bankday::SceneEntry* entry = bankday::scene_entry(name);
    return engine::SceneDef{std::string(name), entry->build};
  };
  game.set_build_list({def(scenes::kBootScene), def(scenes::kSmsHackScene), def(scenes::kMoneySortingScene)});
  game.load_scene_now(0);
  bankday::Autoplay bot(game);
  play(game, bot);
  ASSERT_TRUE(bot.succeeded()) << bot.failure();
  EXPECT_EQ(bot.levels_played(), 2);
  EXPECT_EQ(count_lines(engine::LogLevel::Info,
                        "Autoplay: scene 1 'SmsHack' stops at its last state; going on to scene 2"),
            1);
  EXPECT_EQ(game.store().get_int("money"), kLevelReward);
  EXPECT_EQ(game.active_scene_index(), 1) << "the sorting level's panel wrapped the list";
}

}  // namespace
