#include "frame/static_data_manager.h"

#include "frame/reward.h"

#include "platform/base/log.h"
#include "platform/core/engine.h"

void StaticDataManager::awake() {
  if (StaticDataManager* live = Instance(engine()).get(); live && live != this) {
    engine().destroy(game_object());
    return;
  }
  engine::set_instance(engine(), this);
}

int StaticDataManager::Get_Money(engine::Engine& game) { return game.store().get_int("money", 0); }

int StaticDataManager::Get_DayNow(engine::Engine& game) {
  engine::Store& store = game.store();
  if (store.get_int("day", 0) == 0) store.set_int("day", 1);
  return store.get_int("day", 0);
}

void StaticDataManager::Set_Money_And_Day(engine::Engine& game) {
  engine::Store& store = game.store();
  const int money = store.get_int("money", 0);
  const int day = store.get_int("day", 0);
  const auto [new_money, new_day] = rewarded(money, day);
  store.set_int("money", new_money);
  store.set_int("day", new_day);
  // A save the device refused is not reported as saved; the store has already
  // warned, and the values play on from memory.
  if (store.save()) {
    engine::Log::info(engine::format("Saved money : {0} and At Day : {1}", new_money, new_day));
  } else {
    engine::Log::warning(engine::format("Money {0} and day {1} are kept for this run only: the store could not be saved",
                                        new_money, new_day));
  }
}

void StaticDataManager::Load_RandomLevel(engine::Engine& e) {
  // From a scene outside the list (and not a variant of one) the sequence
  // starts at the first level: the boot scene, which wipes the store, never
  // comes back.
  const int place = e.active_place_in_build_list();
  int next = place < 0 ? 1 : place + 1;
  if (next >= e.scene_count()) next = 1;
  e.load_scene(next);
  engine::Log::warning(engine::format("Going to Random level, Index: {0}", next));
}

void StaticDataManager::Restart_Level(engine::Engine& e) {
  if (e.active_scene_index() >= 0) e.load_scene(e.active_scene_index());
  else e.load_scene(e.active_scene_name());  // an extra scene reloads by its name
}
