// The vault lock level: a round vault door in a bank's strong room, its
// combination lock of four digit wheels with an arrow above and below each,
// the code on a note taped to the door, and the thief waiting inside.
#pragma once

#include <string_view>

namespace engine {
class Engine;
}

namespace scenes {
inline constexpr std::string_view kBankLockScene = "BankLock";
void build_bank_lock_scene(engine::Engine& engine);
}  // namespace scenes
