/*
 * Maps a scene's name to the coroutine that plays it, by a linear search through one fixed table,
 * so a new bot is reached only once it has a row there.
 */
#include <string_view>
#include <utility>

#include "app/bots/bots.h"
#include "scenes/atm_scene.h"
#include "scenes/bank_account_scene.h"
#include "scenes/bank_lock_scene.h"
#include "scenes/bank_robbery_scene.h"
#include "scenes/bank_verify_scene.h"
#include "scenes/boot_scene.h"
#include "scenes/drive_thru_scene.h"
#include "scenes/money_collector_scene.h"
#include "scenes/money_counter_scene.h"
#include "scenes/money_sorting_scene.h"
#include "scenes/sign_contract_scene.h"
#include "scenes/sms_hack_scene.h"

namespace bankday {

PlayScene bot_for(std::string_view scene) {
  // Built once, on the first call. The string_views own no characters, so the names must outlive
  // the table. Both collector scenes share a bot because it reads the coin types from the buttons
  // on the screen.
  static const std::pair<std::string_view, PlayScene> table[] = {
      {scenes::kBootScene, play_boot},
      {scenes::kMoneySortingScene, play_money_sorting},
      {scenes::kAtmScene, play_atm},
      {scenes::kSignContractScene, play_sign_contract},
      {scenes::kDriveThruScene, play_drive_thru},
      {scenes::kBankVerifyScene, play_bank_verify},
      {scenes::kMoneyCollectorScene, play_money_collector},
      {scenes::kMoneyCollector2TypesScene, play_money_collector},
      {scenes::kMoneyCounterScene, play_money_counter},
      {scenes::kBankAccountScene, play_bank_account},
      {scenes::kBankLockScene, play_bank_lock},
      {scenes::kBankRobberyScene, play_bank_robbery},
      {scenes::kSmsHackScene, play_sms_hack},
  };
  // The match is exact and the first row wins: a second row for the same name would never be
  // reached.
  for (const auto& [name, play] : table) {
    if (name == scene) return play;
  }
  return nullptr;
}

}  // namespace bankday
