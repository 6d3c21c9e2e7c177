// The money counter level: a counting machine with its button, display and
// stack of notes on a table, and three numbered baskets in front of it.
#pragma once

#include <string_view>

namespace engine {
class Engine;
}

namespace scenes {
inline constexpr std::string_view kMoneyCounterScene = "MoneyCounter";
void build_money_counter_scene(engine::Engine& engine);
}  // namespace scenes
