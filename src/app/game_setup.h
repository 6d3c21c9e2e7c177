// Puts the game into an engine: the scene list (boot scene at index 0, the
// levels after it) and the extra scenes reachable by name. Boot with
// engine.load_scene_now(0) afterwards.
#pragma once

namespace engine {
class Engine;
}

namespace bankday {
void setup_game(engine::Engine& engine);
}
