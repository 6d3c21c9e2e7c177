// Scene 0: the title card shown while the boot manager wipes the store and
// waits to hand over to the first level.
#pragma once

namespace engine {
class Engine;
}

namespace scenes {
void build_boot_scene(engine::Engine& engine);
}
