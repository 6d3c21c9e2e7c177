/*
 * Copies the rows of the scene tables into the engine's scene definitions. The build list goes
 * over as one vector in table order, so a row's position becomes its build index; extra scenes are
 * added one by one.
 */
#include "app/game_setup.h"

#include "app/level_table.h"
#include "app/touchable.h"
#include "platform/core/engine.h"

namespace bankday {

namespace {
engine::SceneDef scene_def(const SceneEntry& entry) {
  return {std::string(entry.name), entry.build, std::string(entry.plays_as)};
}
}  // namespace

void setup_levels(engine::Engine& engine) {
  std::vector<engine::SceneDef> list;
  for (const SceneEntry& entry : build_list_table()) list.push_back(scene_def(entry));
  engine.set_build_list(std::move(list));
  engine.service<PressFeedback>();
}

void setup_game(engine::Engine& engine) {
  setup_levels(engine);
  for (const SceneEntry& entry : extra_scene_table()) engine.add_extra_scene(scene_def(entry));
}

}  // namespace bankday
