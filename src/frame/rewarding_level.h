// The end of every level that pays a reward: the heads-up money and day, the
// end-of-level sequence (confetti, next-level panel, reward stored once), the
// money label counting up, and the panel's move on to the next scene.
//
// A level manager derives from RewardingLevel, calls SetUpHud() when its level
// starts, starts UnlockNextLevel() when the level is done, and calls
// CountUpMoney() at its place in its own update. Levels differ only in the
// steps of their end sequence, given as data (EndSequence).
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/ui/graphic.h"

struct EndSequence {
  enum class Step { ShowConfetti, ShowPanel, Reward, Wait };
  struct Entry {
    Step step;
    double seconds = 0.0;  // for Wait
  };
  std::vector<Entry> steps;

  // Confetti, a wait, then the panel and the reward: most levels.
  static EndSequence common(double wait = 1.5);
  // A silent wait first, then confetti, panel and reward together.
  static EndSequence wait_then_confetti_and_panel(double wait);
  // A silent wait first, then the panel, the confetti and the reward.
  static EndSequence wait_then_panel_and_confetti(double wait);
};

class RewardingLevel : public engine::Component {
 public:
  static constexpr int kReward = 30;

  engine::Ref<engine::GameObject> NextLevel;
  engine::Ref<engine::GameObject> conffetiFX;
  engine::Ref<engine::Text> moneyUI;
  engine::Ref<engine::Text> dayUI;
  int awakeMoney = 0;
  bool LerpMoney = false;
  bool saved = false;

  void Get_EndLevel_Reward_Then_Transport();

 protected:
  explicit RewardingLevel(EndSequence sequence = EndSequence::common());

  // Heads-up set-up, when the level starts.
  void SetUpHud();
  engine::Task UnlockNextLevel();
  void Update_PlayerWithMoney();
  void LerpThis(int from, int to);
  // One frame of the count-up, while LerpMoney is set.
  void CountUpMoney();

  float lerp = 0.0f;
  float duration;

 private:
  EndSequence sequence_;
};
