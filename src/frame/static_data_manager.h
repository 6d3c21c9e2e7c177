// Progress that outlives a scene: money and day in the persistent store, the
// end-of-level reward, and which scene comes next.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

class StaticDataManager : public engine::Component {
 public:
  // Seconds the heads-up money takes to count up; level managers copy it.
  static inline int timerForVariable = 1;
  static const engine::Ref<StaticDataManager>& Instance() { return instance_; }

  static int Get_Money();
  static int Get_DayNow();
  static void Set_Money_And_Day();
  static void Load_RandomLevel();
  static void Restart_Level();

 protected:
  void awake() override;

 private:
  static inline engine::Ref<StaticDataManager> instance_;
};
