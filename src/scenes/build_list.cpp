#include "scenes/build_list.h"

#include "scenes/boot_scene.h"

namespace scenes {

std::vector<engine::SceneDef> build_list() {
  return {
      {"Boot", build_boot_scene},
  };
}

std::vector<engine::SceneDef> extra_scenes() { return {}; }

}  // namespace scenes
