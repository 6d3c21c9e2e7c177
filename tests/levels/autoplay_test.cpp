// The autoplay from boot: every level of the list played in build order by
// its bot through the pointer, each paying its reward once (the customer
// verification pays none), and the sequence back at scene 1 after the last.
#include <gtest/gtest.h>

#include "app/autoplay.h"
#include "app/level_table.h"
#include "scenes/bank_verify_scene.h"
#include "support/level_fixture.h"

namespace {

using Autoplay = testing_support::LevelTest;

TEST_F(Autoplay, PlaysEveryLevelInOrderAndWrapsToTheFirstWithEveryReward) {
  game.load_scene_now(0);
  bankday::Autoplay bot(game);
  std::vector<int> visited{game.active_scene_index()};
  // Money and day as the verification starts and as the next level starts.
  std::vector<std::pair<int, int>> around_verification;
  int frame = 0;
  while (bot.tick() && frame++ < 60 * 60 * 15) {
    game.step(kDt);
    if (game.active_scene_index() != visited.back()) {
      const bool entering = game.active_scene_name() == scenes::kBankVerifyScene;
      const bool leaving = !visited.empty() && visited.back() >= 0 &&
                           bankday::build_list_table()[static_cast<size_t>(visited.back())].name == scenes::kBankVerifyScene;
      if (entering || leaving) around_verification.emplace_back(game.store().get_int("money"), game.store().get_int("day"));
      visited.push_back(game.active_scene_index());
    }
  }
  ASSERT_TRUE(bot.succeeded()) << bot.failure();

  const int levels = static_cast<int>(bankday::build_list_table().size()) - 1;
  ASSERT_GE(levels, 3);
  std::vector<int> expected;
  for (int i = 0; i <= levels; ++i) expected.push_back(i);
  expected.push_back(1);
  EXPECT_EQ(visited, expected);
  EXPECT_EQ(bot.levels_played(), levels);
  const int paying = bankday::rewarding_levels();
  EXPECT_EQ(paying, levels - 1) << "every level but the verification pays";
  EXPECT_EQ(game.store().get_int("money"), 30 * paying);
  EXPECT_EQ(game.store().get_int("day"), paying + 1);
  ASSERT_EQ(around_verification.size(), 2u);
  EXPECT_EQ(around_verification[0], around_verification[1]) << "the verification changes neither money nor day";
  for (int i = 1; i <= paying; ++i) {
    const std::string saved = "Saved money : " + std::to_string(30 * i) + " and At Day : " + std::to_string(i + 1);
    EXPECT_EQ(count_lines(engine::LogLevel::Info, saved), 1) << saved;
  }
}

}  // namespace
