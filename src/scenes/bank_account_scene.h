// The account login level: a bank's online-banking screen on a monitor at the
// counter (the start, login, verification and account pages), and a 3D PIN
// pad beside it that rises when the verification code is shown.
#pragma once

#include <string_view>

namespace engine {
class Engine;
}

namespace scenes {
inline constexpr std::string_view kBankAccountScene = "BankAccount";
void build_bank_account_scene(engine::Engine& engine);
}  // namespace scenes
