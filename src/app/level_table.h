// Every scene of the game in one table. The build list is the order of play:
// a row's position is its build index (0 boots; the levels follow, and the
// sequence wraps to 1 after the last). Extra scenes are loadable by name only
// and never part of the cycle. Each row names the scene (its name is written
// once, in the scene's header) and its builder; the bot that plays it in
// autoplay is in the bots' own table (app/bots/bots.h: bot_for), which the
// player's web build leaves out. Adding a level is its own files plus one row
// here and one there.
#pragma once

#include <string_view>
#include <vector>

namespace engine {
class Engine;
}

namespace bankday {

struct SceneEntry {
  std::string_view name;
  void (*build)(engine::Engine&);
  std::string_view plays_as = {};          // an extra scene: the level it is a variant of
};

const std::vector<SceneEntry>& build_list_table();
const std::vector<SceneEntry>& extra_scene_table();
// The row of a scene by name, in either table; null when there is none.
const SceneEntry* scene_entry(std::string_view name);

}  // namespace bankday
