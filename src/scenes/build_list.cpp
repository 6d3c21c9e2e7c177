/*
 * Pairs scene names with their builder functions, which are passed on uncalled; a row's place in
 * the first list becomes its build index.
 */
#include "scenes/build_list.h"

#include "scenes/bank_robbery_scene.h"
#include "scenes/boot_scene.h"
#include "scenes/money_sorting_scene.h"
#include "scenes/showcase.h"

namespace scenes {

std::vector<engine::SceneDef> build_list() {
  return {
      {"Boot", build_boot_scene},
      {"MoneySorting", build_money_sorting_scene},
      {std::string(kBankRobberyScene), build_bank_robbery_scene},
  };
}

std::vector<engine::SceneDef> extra_scenes() { return {showcase_scene()}; }

}  // namespace scenes
