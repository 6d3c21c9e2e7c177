// The banknote sorting level: a table with a briefcase and a basket, a grid of
// note positions, and three coloured trays to sort the notes into.
#pragma once

namespace engine {
class Engine;
}

namespace scenes {
// Layer of the banknotes: the only thing the level's pointer ray picks.
constexpr int kNoteLayer = 8;
void build_money_sorting_scene(engine::Engine& engine);
}  // namespace scenes
