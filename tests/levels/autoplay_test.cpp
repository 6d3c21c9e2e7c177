// The autoplay from boot: every level of the list played in build order by
// its bot through the pointer, each paying its reward once, and the sequence
// back at scene 1 after the last.
#include <gtest/gtest.h>

#include "app/autoplay.h"
#include "app/level_table.h"
#include "support/level_fixture.h"

namespace {

using Autoplay = testing_support::LevelTest;

TEST_F(Autoplay, PlaysEveryLevelInOrderAndWrapsToTheFirstWithEveryReward) {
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
  expected.push_back(1);
  EXPECT_EQ(visited, expected);
  EXPECT_EQ(bot.levels_played(), levels);
  EXPECT_EQ(game.store().get_int("money"), 30 * levels);
  EXPECT_EQ(game.store().get_int("day"), levels + 1);
  for (int i = 1; i <= levels; ++i) {
    const std::string saved = "Saved money : " + std::to_string(30 * i) + " and At Day : " + std::to_string(i + 1);
    EXPECT_EQ(count_lines(engine::LogLevel::Info, saved), 1) << saved;
  }
}

}  // namespace
