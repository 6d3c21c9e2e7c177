#include "frame/rewarding_level.h"

#include <algorithm>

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

RewardingLevel::RewardingLevel(EndSequence sequence)
    : duration(static_cast<float>(StaticDataManager::timerForVariable)), sequence_(std::move(sequence)) {
  bind("Get_EndLevel_Reward_Then_Transport", [this] { Get_EndLevel_Reward_Then_Transport(); });
}

void RewardingLevel::SetUpHud() {
  if (engine::Text* money = moneyUI.get()) money->text = std::to_string(StaticDataManager::Get_Money());
  const int day = StaticDataManager::Get_DayNow();
  if (engine::Text* dayLabel = dayUI.get()) dayLabel->text = "DAY " + std::to_string(day);
  awakeMoney = StaticDataManager::Get_Money();
}

engine::Task RewardingLevel::UnlockNextLevel() {
  for (const EndSequence::Entry& entry : sequence_.steps) {
    switch (entry.step) {
      case EndSequence::Step::ShowConfetti:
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
  if (saved) return;
  saved = true;
  LerpMoney = true;
  StaticDataManager::Set_Money_And_Day();
}

void RewardingLevel::LerpThis(int from, int to) {
  lerp += engine().delta_time() / duration;
  const float t = std::clamp(lerp, 0.0f, 1.0f);
  const float value = static_cast<float>(from) + static_cast<float>(to - from) * t;
  if (engine::Text* money = moneyUI.get()) money->text = std::to_string(static_cast<int>(value));
}

void RewardingLevel::CountUpMoney() {
  if (LerpMoney) LerpThis(awakeMoney, awakeMoney + kReward);
}

void RewardingLevel::Get_EndLevel_Reward_Then_Transport() { StaticDataManager::Load_RandomLevel(); }
