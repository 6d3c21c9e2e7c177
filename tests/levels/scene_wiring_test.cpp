// Every scene the game can load wires every field its components require, and
// a level whose scene leaves one unset says which and stays off instead of
// reaching for it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/level_table.h"
#include "levels/teller/drive_thru.h"
#include "scenes/drive_thru_scene.h"
#include "support/level_fixture.h"

namespace {

class SceneWiring : public testing_support::LevelTest {};

TEST_F(SceneWiring, EveryScenesComponentsHaveTheFieldsTheyRequire) {
  std::vector<std::string> names;
  for (const auto* table : {&bankday::build_list_table(), &bankday::extra_scene_table()}) {
    for (const bankday::SceneEntry& entry : *table) names.emplace_back(entry.name);
  }
  ASSERT_GE(names.size(), 15u) << "the build list and the extra scenes";
  for (const std::string& name : names) {
    log.reset();
    ASSERT_TRUE(game.load_scene_now(name)) << name;
    frames(2);
    for (const std::string& warning : log.warnings()) ADD_FAILURE() << name << ": " << warning;
    for (const engine::GameObject* object : game.objects()) {
      for (const auto& component : object->components()) {
        EXPECT_TRUE(component->wired()) << name << ": " << object->path() << " (" << component->type_name() << ")";
      }
    }
  }
}

// The drive-through as built, less the objects a table of cases takes away.
TEST_F(SceneWiring, ALevelMissingAnObjectNamesItAndStaysOffWithoutCrashing) {
  struct Case {
    const char* field;
    void (*unset)(Tollbrook::DriveThruMgr&);
  };
  const Case cases[] = {
      {"car", [](Tollbrook::DriveThruMgr& m) { m.car.reset(); }},
      {"registerText", [](Tollbrook::DriveThruMgr& m) { m.registerText.reset(); }},
      {"selectableCashControllers[2]", [](Tollbrook::DriveThruMgr& m) { m.selectableCashControllers[2].reset(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    const std::string scene = std::string("MisWired:") + c.field;
    game.add_extra_scene({scene, [&c](engine::Engine& e) {
                            scenes::build_drive_thru_scene(e);
                            c.unset(*e.find_first<Tollbrook::DriveThruMgr>());
                          }});
    log.reset();
    ASSERT_TRUE(game.load_scene_now(scene));
    const std::vector<std::string> warnings = log.warnings();
    ASSERT_EQ(warnings.size(), 1u);
    for (const std::string& part : {scene, std::string("DriveThruMgr on 'DriveThruMgr'"), std::string(c.field)}) {
      EXPECT_NE(warnings[0].find(part), std::string::npos) << part << " in: " << warnings[0];
    }
    Tollbrook::DriveThruMgr* level = game.find_first<Tollbrook::DriveThruMgr>();
    ASSERT_NE(level, nullptr);
    EXPECT_FALSE(level->wired());

    // A player's taps on START and the notes reach nothing that could crash.
    log.reset();
    tap(screen(*game.find("NewRound")));
    for (const auto& note : level->selectableCashControllers) {
      if (note) tap(screen(note->game_object()));
    }
    frames(60 * 6);
    EXPECT_EQ(level->roundIndex, 0) << "the level never started";
    EXPECT_FALSE(Tollbrook::DriveThruMgr::Instance(game)) << "nor registered";
  }
}

}  // namespace
