/*
 * Plays a level's ending as a coroutine over a list of steps, while the frame update animates the
 * money label. start() takes a snapshot of money and day before the level's own start steps. The
 * Reward step later stores the new amounts and sets LerpMoney; from then on the label climbs from
 * the snapshot to the sum given by rewarded(), the same rule the store uses. The two agree only
 * while nothing else changes the stored money or day during the level.
 */
#include "frame/rewarding_level.h"

#include <algorithm>
#include <limits>
#include <string>

#include "frame/reward.h"
#include "frame/static_data_manager.h"
#include "platform/core/engine.h"

EndSequence EndSequence::common(double wait) {
  return {{{Step::ShowConfetti}, {Step::Wait, wait}, {Step::ShowPanel}, {Step::Reward}}};
}

EndSequence EndSequence::wait_then_confetti_and_panel(double wait) {
  return {{{Step::Wait, wait}, {Step::ShowConfetti}, {Step::ShowPanel}, {Step::Reward}}};
}

EndSequence EndSequence::wait_then_panel_and_confetti(double wait) {
  return {{{Step::Wait, wait}, {Step::ShowPanel}, {Step::ShowConfetti}, {Step::Reward}}};
}

RewardingLevel::RewardingLevel(EndSequence sequence, CountUpAt count_up)
    : duration(static_cast<float>(StaticDataManager::timerForVariable)),
      sequence_(std::move(sequence)),
      count_up_at_(count_up) {
  bind("Get_EndLevel_Reward_Then_Transport", [this] { Get_EndLevel_Reward_Then_Transport(); });
  bind("Restart_Level", [this] { Restart_Level(); });
}

void RewardingLevel::Restart_Level() { StaticDataManager::Restart_Level(engine()); }

void RewardingLevel::required(engine::RequiredFields& fields) const {
  fields.ref("NextLevel", NextLevel);
  fields.ref("conffetiFX", conffetiFX);
  fields.ref("moneyUI", moneyUI);
  fields.ref("dayUI", dayUI);
}

void RewardingLevel::start() {
  SetUpHud();
  level_start();
}

void RewardingLevel::update() {
  // Cleared before level_update(), so a skip asked for there lasts one frame. With
  // CountUpAt::First the count-up has already run by then, and the request has no effect.
  skip_count_up_ = false;
  if (count_up_at_ == CountUpAt::First) CountUpMoney();
  level_update();
  if (count_up_at_ == CountUpAt::Last && !skip_count_up_) CountUpMoney();
}

void RewardingLevel::FinishLevel() {
  if (finished_) return;
  finished_ = true;
  start_coroutine(UnlockNextLevel());
}

void RewardingLevel::SetUpHud() {
  if (engine::Text* money = moneyUI.get()) money->text = std::to_string(StaticDataManager::Get_Money(engine()));
  // Get_DayNow() also writes day 1 where the store holds 0. The reward reads the stored day
  // directly, so without this call a first level would step from 0 to 1 instead of 1 to 2.
  const int day = StaticDataManager::Get_DayNow(engine());
  if (engine::Text* dayLabel = dayUI.get()) dayLabel->text = "DAY " + std::to_string(day);
  awakeMoney = StaticDataManager::Get_Money(engine());
  awake_day_ = day;
}

engine::Task RewardingLevel::UnlockNextLevel() {
  for (const EndSequence::Entry& entry : sequence_.steps) {
    switch (entry.step) {
      case EndSequence::Step::ShowConfetti:
        // Looked up when the step runs, so an object that went away during a wait is passed over
        // and the reward is still paid.
        if (auto* fx = conffetiFX.get()) fx->set_active(true);
        break;
      case EndSequence::Step::ShowPanel:
        if (auto* panel = NextLevel.get()) panel->set_active(true);
        break;
      case EndSequence::Step::Reward:
        Update_PlayerWithMoney();
        break;
      case EndSequence::Step::Wait:
        co_await engine::wait_seconds(entry.seconds);
        break;
    }
  }
}

void RewardingLevel::Update_PlayerWithMoney() {
  // A sequence with two Reward steps still pays once.
  if (saved) return;
  saved = true;
  LerpMoney = true;
  StaticDataManager::Set_Money_And_Day(engine());
}

void RewardingLevel::LerpThis(int from, int to) {
  // With a duration of 1 s, a frame of 0.25 s adds 0.25. The duration must not be zero.
  lerp += engine().delta_time() / duration;
  const float t = std::clamp(lerp, 0.0f, 1.0f);
  // Interpolated in float and truncated toward zero; the end shows `to`
  // itself and the value is held inside the int range, so the label ends on
  // exactly the number stored even where float cannot hold it.
  long long value = to;
  if (t < 1.0f) {
    // From 100 to 130 at t = 0.25 gives 107.5, shown as 107. The difference is taken in long long
    // because two distant ints could overflow int.
    const float v = static_cast<float>(from) + static_cast<float>(static_cast<long long>(to) - from) * t;
    value = static_cast<long long>(std::clamp(static_cast<double>(v), static_cast<double>(std::numeric_limits<int>::min()),
                                              static_cast<double>(std::numeric_limits<int>::max())));
  }
  engine::Text* money = moneyUI.get();
  if (!money) return;
  std::string shown = std::to_string(value);
  // LerpMoney stays set after the end, so this return is what keeps the coin from ringing on every
  // later frame.
  if (shown == money->text) return;
  money->text = std::move(shown);
  // Each new amount ticks; the last one rings a coin.
  engine().audio().play(value == to ? engine::Cue::Coin : engine::Cue::Tick);
}

void RewardingLevel::CountUpMoney() {
  // Up to the amount the reward stores: at the top of the int range, none.
  if (LerpMoney) LerpThis(awakeMoney, rewarded(awakeMoney, awake_day_).money);
}

void RewardingLevel::Get_EndLevel_Reward_Then_Transport() { StaticDataManager::Load_RandomLevel(engine()); }
