// Every scene of the list as a player sees it: its bot plays it through at
// four screen shapes (upright, sideways, a tablet, sideways with a notch),
// and the player's-eye check (support/player_eye.h) looks at what the
// scene marks to read and to touch at every press and every few frames. A
// failure names the scene, the frame, the object and the figure.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/game_setup.h"
#include "app/bots/bots.h"
#include "app/level_table.h"
#include "platform/core/engine.h"
#include "support/bot_runner.h"
#include "support/log_capture.h"
#include "support/player_eye.h"

namespace {

// Every few frames as well as at each press and release: a thing at rest
// shows for many frames, so the sampling misses nothing a player would see.
constexpr int kEveryFrames = 1;
// The boot scene has no bot: it is looked at until it loads the first level.
constexpr int kBootFrames = 150;

struct Case {
  size_t scene;  // build index
  testing_support::EyeShape shape;
};

std::vector<Case> cases() {
  std::vector<Case> all;
  for (size_t i = 0; i < bankday::build_list_table().size(); ++i) {
    for (const auto& shape : testing_support::eye_shapes()) all.push_back({i, shape});
  }
  return all;
}

std::string case_name(const ::testing::TestParamInfo<Case>& info) {
  std::string name = std::string(bankday::build_list_table()[info.param.scene].name) + "_" + info.param.shape.name;
  for (char& c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return name;
}

class PlayerEyeLevels : public ::testing::TestWithParam<Case> {
 protected:
  testing_support::LogCapture log;
  engine::Engine game;
};

TEST_P(PlayerEyeLevels, WhatThePlayerMustReadAndTouchShowsSoAtEveryShape) {
  const bankday::SceneEntry& entry = bankday::build_list_table()[GetParam().scene];
  const testing_support::EyeShape& shape = GetParam().shape;
  game.set_screen_size(shape.size);
  game.set_screen_traits(shape.traits);
  bankday::setup_game(game);
  game.load_scene_now(static_cast<int>(GetParam().scene));
  game.step(1.0f / 60.0f);

  testing_support::PlayerEye eye(game);
  std::vector<std::string> failures;
  std::set<std::string> said;  // each object's each kind of fault once, at its first frame
  size_t more = 0;
  int frame = 0;
  auto look = [&] {
    ++frame;
    if (game.active_scene_name() != entry.name) return;
    const bool touching = game.pointer().pressed() || game.pointer().released();
    if (!touching && frame % kEveryFrames != 0) return;
    for (const std::string& f : eye.look()) {
      const size_t colon = f.rfind(": ");
      if (!said.insert(f.substr(0, std::min(f.size(), colon + 12))).second) continue;
      const std::string line = std::string(entry.name) + " at " + shape.name + ", frame " + std::to_string(frame) + ": " + f;
      if (failures.size() < 12) failures.push_back(line);
      else ++more;
    }
  };
  if (const bankday::PlayScene play = bankday::bot_for(entry.name)) {
    const std::string stuck = testing_support::run_bot(game, play, 60 * 60, look);
    EXPECT_EQ(stuck, "") << "the bot plays " << entry.name << " through at " << shape.name;
  } else {
    for (int i = 0; i < kBootFrames && game.active_scene_name() == entry.name; ++i) {
      game.step(1.0f / 60.0f);
      look();
    }
  }
  std::string all = "after " + std::to_string(frame) + " frames\n";
  for (const std::string& f : failures) all += f + "\n";
  if (more) all += "... and " + std::to_string(more) + " more\n";
  EXPECT_TRUE(failures.empty()) << all;
}

INSTANTIATE_TEST_SUITE_P(EveryScene, PlayerEyeLevels, ::testing::ValuesIn(cases()), case_name);

}  // namespace
