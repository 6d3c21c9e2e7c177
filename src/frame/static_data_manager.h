// Progress that outlives a scene: money and day in the persistent store, the
// end-of-level reward, and which scene comes next.
#pragma once

#include "platform/core/component.h"
#include "platform/core/instance_slot.h"
#include "platform/core/ref.h"

class StaticDataManager : public engine::Component {
 public:
  // Seconds the heads-up money takes to count up; level managers copy it.
  static constexpr int timerForVariable = 1;
  // This engine's manager: the first one awake; a later one in the same
  // engine removes its own object.
  static engine::Ref<StaticDataManager> Instance(const engine::Engine& game) {
    return engine::instance_of<StaticDataManager>(game);
  }

  // Class-wide, callable without an instance: each works on the engine given
  // (a component passes its own), so two engines in one process never mix.
  static int Get_Money(engine::Engine& game);
  static int Get_DayNow(engine::Engine& game);
  static void Set_Money_And_Day(engine::Engine& game);
  static void Load_RandomLevel(engine::Engine& game);
  static void Restart_Level(engine::Engine& game);

 protected:
  void awake() override;
};
