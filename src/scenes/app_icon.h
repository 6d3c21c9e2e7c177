// The app's icon as a scene: the bank front with a big coin before it, on the
// sky. The web build renders it into the installable app's icon files
// (`bankday --screenshot icon.png --scene AppIcon --size 512x512`); what
// matters stays inside the middle 80% circle, so launchers that cut icons
// into circles or rounded squares keep it whole.
#pragma once

#include <string_view>

namespace engine {
class Engine;
}

namespace scenes {
inline constexpr std::string_view kAppIconScene = "AppIcon";
void build_app_icon_scene(engine::Engine& engine);
}  // namespace scenes
