/*
 * Holds the two scene tables and finds a scene by name across both. The tables are function-local
 * statics, built on first use and constant afterwards, so the references and row pointers given
 * out stay valid while the program runs.
 */
#include "app/level_table.h"

#include "scenes/app_icon.h"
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
#include "scenes/showcase.h"
#include "scenes/sign_contract_scene.h"
#include "scenes/sms_hack_scene.h"

namespace bankday {

const std::vector<SceneEntry>& build_list_table() {
  // Row order is the rule here: the boot scene has index 0, money sorting 1 and the last row 11. A
  // row put in the middle shifts the index of those after it.
  static const std::vector<SceneEntry> table = {
      {scenes::kBootScene, scenes::build_boot_scene},
      {scenes::kMoneySortingScene, scenes::build_money_sorting_scene},
      {scenes::kAtmScene, scenes::build_atm_scene},
      {scenes::kSignContractScene, scenes::build_sign_contract_scene},
      {scenes::kDriveThruScene, scenes::build_drive_thru_scene},
      {scenes::kBankVerifyScene, scenes::build_bank_verify_scene},
      {scenes::kMoneyCollectorScene, scenes::build_money_collector_scene},
      {scenes::kMoneyCounterScene, scenes::build_money_counter_scene},
      {scenes::kBankAccountScene, scenes::build_bank_account_scene},
      {scenes::kBankLockScene, scenes::build_bank_lock_scene},
      {scenes::kBankRobberyScene, scenes::build_bank_robbery_scene},
      {scenes::kSmsHackScene, scenes::build_sms_hack_scene},
  };
  return table;
}

const std::vector<SceneEntry>& extra_scene_table() {
  static const std::vector<SceneEntry> table = {
      {scenes::kShowcaseScene, scenes::build_showcase_scene},
      {scenes::kAppIconScene, scenes::build_app_icon_scene},
      {scenes::kMoneyCollector2TypesScene, scenes::build_money_collector_2types_scene, scenes::kMoneyCollectorScene},
  };
  return table;
}

const SceneEntry* scene_entry(std::string_view name) {
  // The build list is searched first, so it would win if a name stood in both tables. Names must
  // match exactly, including case.
  for (const auto* table : {&build_list_table(), &extra_scene_table()}) {
    for (const SceneEntry& entry : *table) {
      if (entry.name == name) return &entry;
    }
  }
  return nullptr;
}

}  // namespace bankday
