// The customer verification level: a bank counter seen from the teller's
// side, customers who walk in through the back door, a passport and an
// invoice on the desk, a stamp, and the two verdict buttons.
#pragma once

#include <string_view>

namespace engine {
class Engine;
}

namespace scenes {
inline constexpr std::string_view kBankVerifyScene = "BankVerify";
void build_bank_verify_scene(engine::Engine& engine);
}  // namespace scenes
