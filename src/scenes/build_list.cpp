#include "scenes/build_list.h"

#include "scenes/boot_scene.h"
#include "scenes/money_collector_scene.h"
#include "scenes/money_sorting_scene.h"
#include "scenes/showcase.h"

namespace scenes {

std::vector<engine::SceneDef> build_list() {
  return {
      {"Boot", build_boot_scene},
      {"MoneySorting", build_money_sorting_scene},
      {std::string(kMoneyCollectorScene), build_money_collector_scene},
  };
}

std::vector<engine::SceneDef> extra_scenes() { return {showcase_scene(), {std::string(kMoneyCollector2TypesScene), build_money_collector_2types_scene}}; }

}  // namespace scenes
