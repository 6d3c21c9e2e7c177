// The ATM withdrawal level: a cash machine in a bank's wall with its screen,
// a 3D keypad, a card slot, a cash slot and a pneumatic tube; the paper check
// that comes out to be signed; the camera that walks up to the machine.
#pragma once

#include <string_view>

namespace engine {
class Engine;
}

namespace scenes {
inline constexpr std::string_view kAtmScene = "ATM";
void build_atm_scene(engine::Engine& engine);
}  // namespace scenes
