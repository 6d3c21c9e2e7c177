// The contract-signing level: a customer across the bank counter, the
// contracts slid over to be signed one after the other, the progress board
// beside them, the tube station, and the intro card with its start control.
#pragma once

#include <string_view>

namespace engine {
class Engine;
}

namespace scenes {
inline constexpr std::string_view kSignContractScene = "SignContract";
void build_sign_contract_scene(engine::Engine& engine);
}  // namespace scenes
