// Puts the game into an engine: the scene list (boot scene at index 0, the
// levels after it) and the extra scenes reachable by name. Boot with
// engine.load_scene_now(0) afterwards.
#pragma once

namespace engine {
class Engine;
}

namespace bankday {
// The scene list alone: all a player reaches. The player's web build uses it,
// so the extra scenes (showcase, app icon, variants) stay out of its download.
void setup_levels(engine::Engine& engine);
// The scene list and the extra scenes: the command line, the tools and tests.
void setup_game(engine::Engine& engine);
}
