// The end of every level that pays a reward: the heads-up money and day, the
// end-of-level sequence (confetti, next-level panel, reward stored once), the
// money label counting up, and the panel's move on to the next scene.
//
// A level manager derives from RewardingLevel and fills in two hooks:
// level_start() runs when the level starts, right after the heads-up set-up;
// level_update() runs every frame, before or after the count-up as the level
// was built (CountUpAt). FinishLevel() starts the end sequence, at most once.
// start() and update() are RewardingLevel's own, so no level can forget the
// set-up, the guard or the count-up. Levels differ only in the steps of their
// end sequence, given as data (EndSequence).
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/ui/graphic.h"

struct EndSequence {
  enum class Step { ShowConfetti, ShowPanel, Reward, Wait };
  struct Entry {
    Step step{};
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

// Where a level's frame runs the money count-up: after its own work (most
// levels) or before it.
enum class CountUpAt { Last, First };

class RewardingLevel : public engine::Component {
 public:
  engine::Ref<engine::GameObject> NextLevel;
  engine::Ref<engine::GameObject> conffetiFX;
  engine::Ref<engine::Text> moneyUI;
  engine::Ref<engine::Text> dayUI;
  int awakeMoney = 0;
  bool LerpMoney = false;
  bool saved = false;

  void Get_EndLevel_Reward_Then_Transport();
  // A failure panel's or a restart control's operation: the same level from the start.
  void Restart_Level();
  // Whether FinishLevel() has started the end sequence.
  bool level_finished() const { return finished_; }

 protected:
  explicit RewardingLevel(EndSequence sequence = EndSequence::common(), CountUpAt count_up = CountUpAt::Last);

  // The heads-up texts, the confetti and the next-level panel; a level adds
  // its own fields and calls this.
  void required(engine::RequiredFields& fields) const override;

  // The level's own start steps, after the heads-up set-up.
  virtual void level_start() {}
  // The level's own work of one frame.
  virtual void level_update() {}

  // Starts UnlockNextLevel(); later calls do nothing.
  void FinishLevel();
  // This frame runs no count-up step (a level whose frame ends early).
  void skip_count_up_this_frame() { skip_count_up_ = true; }

  void LerpThis(int from, int to);

  float lerp = 0.0f;
  float duration;

 private:
  void start() final;
  void update() final;

  void SetUpHud();
  engine::Task UnlockNextLevel();
  void Update_PlayerWithMoney();
  // One frame of the count-up, while LerpMoney is set.
  void CountUpMoney();

  EndSequence sequence_;
  CountUpAt count_up_at_;
  bool finished_ = false;
  int awake_day_ = 0;  // the day when the level started, which the reward steps on
  bool skip_count_up_ = false;
};
