// The boot scene's manager: wipes the store at every launch, then hands over
// to the first level after 2 s (or at once through StartGame).
#pragma once

#include "platform/core/component.h"

class Menu_GameManager : public engine::Component {
 public:
  Menu_GameManager();
  void StartGame();

 protected:
  void awake() override;

 private:
  engine::Task UnlockNextLevel();
};
