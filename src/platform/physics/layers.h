// Object layers and layer masks. Every GameObject has a layer (0..31); rays
// and pointer events test a LayerMask, a bit set of layers. Levels give the
// free layers their own meaning (a keypad layer, a table-surface layer).
#pragma once

#include <cstdint>
#include <initializer_list>

namespace engine {

struct Layers {
  static constexpr int Default = 0;
  static constexpr int TransparentFX = 1;
  static constexpr int IgnoreRaycast = 2;  // left out of the default mask
  static constexpr int Water = 4;
  static constexpr int UI = 5;
  // Free for the game.
  static constexpr int User1 = 8;
  static constexpr int User2 = 9;
  static constexpr int User3 = 10;
  static constexpr int User4 = 11;
  static constexpr int User5 = 12;
  static constexpr int User6 = 13;
  static constexpr int User7 = 14;
  static constexpr int Count = 32;
};

struct LayerMask {
  uint32_t bits = 0;  // a default-made mask holds no layer

  static constexpr LayerMask everything() { return {0xFFFFFFFFu}; }
  // What rays and pointer events test unless told otherwise.
  static constexpr LayerMask default_layers() { return {~(1u << Layers::IgnoreRaycast)}; }
  static constexpr LayerMask of(std::initializer_list<int> layers) {
    LayerMask mask;
    for (int layer : layers) mask.bits |= bit(layer);
    return mask;
  }

  constexpr bool contains(int layer) const { return (bits & bit(layer)) != 0; }
  constexpr LayerMask operator|(LayerMask other) const { return {bits | other.bits}; }
  friend constexpr bool operator==(LayerMask, LayerMask) = default;

 private:
  static constexpr uint32_t bit(int layer) {
    return layer >= 0 && layer < Layers::Count ? 1u << layer : 0u;
  }
};

}  // namespace engine
