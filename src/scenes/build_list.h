// The scene list: which scene sits at which build index. Index 0 boots; the
// levels follow in play order. Extra scenes are reachable by name only.
#pragma once

#include <vector>

#include "platform/core/scene.h"

namespace scenes {
std::vector<engine::SceneDef> build_list();
std::vector<engine::SceneDef> extra_scenes();
}  // namespace scenes
