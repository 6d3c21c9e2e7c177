// Scene 0: the title card shown while the boot manager wipes the store and
// waits to hand over to the first level.
#pragma once

#include <string_view>

namespace engine {
class Engine;
class GameObject;
}

namespace scenes {
inline constexpr std::string_view kBootScene = "Boot";
void build_boot_scene(engine::Engine& engine);
// The bank front the boot scene stands in front of (also the app icon's).
engine::GameObject& bank_front(engine::Engine& engine);
}  // namespace scenes
