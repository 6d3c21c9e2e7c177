// The bank robbery: a bank hall with hostages, a masked robber whose red
// radar cone sweeps the floor as he looks around, three alarm buttons on the
// counter in front of him, the police at the door, and the kit's heads-up
// display, start control and end-of-level pieces.
#pragma once

#include <string_view>

namespace engine {
class Engine;
}

namespace scenes {
inline constexpr std::string_view kBankRobberyScene = "BankRobbery";
void build_bank_robbery_scene(engine::Engine& engine);
}  // namespace scenes
