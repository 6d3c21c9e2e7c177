// The game's object layers, one table for every scene: which layer a kind of
// object lives on, so that the level's rays (layer masks) pick only what they
// mean to and no two levels' layers collide. Add a level's layers here.
#pragma once

#include "platform/physics/layers.h"

namespace game_layers {
inline constexpr int UI = engine::Layers::UI;              // screen canvases and their elements
inline constexpr int Banknote = engine::Layers::User1;     // sorting: the notes a finger picks
inline constexpr int Keypad = engine::Layers::User3;       // ATM and account login: the keys a tap presses
inline constexpr int VaultLock = engine::Layers::User2;    // vault: the wheels' arrows and the door
inline constexpr int CollectorTable = engine::Layers::User4;  // coin collector: the table top the vacuum follows
inline constexpr int CounterButton = engine::Layers::User5;   // money counter: the machine's button
inline constexpr int CounterBasket = engine::Layers::User6;   // money counter: the baskets a tap picks
inline constexpr int CounterMachine = engine::Layers::User7;  // money counter: the machine's body around its button
inline constexpr int Unseen = engine::Layers::IgnoreRaycast;  // felt by trigger volumes, never by a tap (robbery radar)
}  // namespace game_layers
