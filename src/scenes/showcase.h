// The showcase: one scene holding every kind of thing the renderer draws
// (each primitive, transparent meshes, 3D text, sprites, particles, a signed
// drawing canvas, screen UI with a blur panel) and a button that cycles the
// camera effects. Loadable by name; never in the build list.
#pragma once

#include <string_view>

namespace engine {
class Engine;
}

namespace scenes {
inline constexpr std::string_view kShowcaseScene = "showcase";
void build_showcase_scene(engine::Engine& engine);
}  // namespace scenes
