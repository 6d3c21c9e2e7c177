// The coin collector level: heaps of coins on start plates at the back of a
// table, empty target plates at the front, a vacuum that follows the finger,
// and one coin button per type. Two variants: three types of 20-coin loads
// (in the level cycle) and two types of 50-coin loads (loadable by name).
#pragma once

#include <string_view>

namespace engine {
class Engine;
}

namespace scenes {
inline constexpr std::string_view kMoneyCollectorScene = "MoneyCollector";
inline constexpr std::string_view kMoneyCollector2TypesScene = "MoneyCollector2Types";

void build_money_collector_scene(engine::Engine& engine);
void build_money_collector_2types_scene(engine::Engine& engine);
}  // namespace scenes
