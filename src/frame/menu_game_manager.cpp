/*
 * Empties the store, then leaves the scene through Load_RandomLevel(), by timer or by the bound
 * operation.
 */
#include "frame/menu_game_manager.h"

#include "frame/static_data_manager.h"
#include "platform/core/engine.h"

Menu_GameManager::Menu_GameManager() { bind("StartGame", [this] { StartGame(); }); }

void Menu_GameManager::awake() {
  // With the store wiped before a level loads, Get_DayNow() finds no day and starts at 1.
  engine().store().delete_all();
  start_coroutine(UnlockNextLevel());
}

void Menu_GameManager::StartGame() { StaticDataManager::Load_RandomLevel(engine()); }

engine::Task Menu_GameManager::UnlockNextLevel() {
  co_await engine::wait_seconds(2.0);
  StaticDataManager::Load_RandomLevel(engine());
}
