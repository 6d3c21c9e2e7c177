#include "app/game_setup.h"

#include "platform/core/engine.h"
#include "scenes/build_list.h"

namespace bankday {

void setup_game(engine::Engine& engine) {
  engine.set_build_list(scenes::build_list());
  for (auto& scene : scenes::extra_scenes()) engine.add_extra_scene(std::move(scene));
}

}  // namespace bankday
