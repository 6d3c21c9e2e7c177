// The banknote sorting level: a table with a briefcase and a basket, a grid of
// note positions, and three coloured trays to sort the notes into.
#pragma once

#include <string_view>

namespace engine {
class Engine;
}

namespace scenes {
inline constexpr std::string_view kMoneySortingScene = "MoneySorting";
void build_money_sorting_scene(engine::Engine& engine);
}  // namespace scenes
