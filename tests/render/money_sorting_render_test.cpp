// The banknote sorting level as a player sees it: notes show in their own
// colours where they lie, and the ghost finger is drawn until the first drop.
#include <unistd.h>

#include <fstream>

#include "levels/cash/money_sorting.h"
#include "levels/cash/sorting_hint.h"
#include "platform/render/mesh_renderer.h"
#include "render/level_picture.h"
#include "scenes/money_sorting_scene.h"

namespace {

class MoneySortingPicture : public render_test::LevelPicture {
 protected:
  void SetUp() override {
    LevelPicture::SetUp();
    manager = load_level<MoneySorting_GameManager>(scenes::kMoneySortingScene);
    ASSERT_NE(manager, nullptr);
  }

  MoneySorting_GameManager* manager = nullptr;
};

TEST_F(MoneySortingPicture, NotesShowInTheirColoursAndTheGhostFingerUntilTheFirstDrop) {
  manager->InitGame();
  frames(20);
  engine::GameObject* finger = game.find("HintFinger");
  ASSERT_NE(finger, nullptr);
  EXPECT_TRUE(finger->active_in_hierarchy()) << "the hint runs once the notes are out";
  const engine::gl::Pixels p = picture("sorting-hint.png");

  for (SortItem* item : game.find_all<SortItem>()) {
    if (item->game_object().get<SortingSpot>()) continue;
    // A point of the note's face away from its medallion and value label.
    const glm::vec3 corner = item->transform().transform_point({0.3f, 0.5f, 0.3f});
    const glm::ivec2 at = screen_of(corner);
    const glm::vec3 seen = colour_at(p, at);
    const glm::vec4 own = item->game_object().get<engine::MeshRenderer>()->material->color();
    // The printed face is the note's colour; the strongest channel must agree.
    auto strongest = [](glm::vec3 c) { return c.r >= c.g && c.r >= c.b ? 0 : (c.g >= c.b ? 1 : 2); };
    EXPECT_EQ(strongest(seen), strongest(glm::vec3(own))) << item->currentType << " at " << at.x << "," << at.y;
  }

  // The finger glides towards the tray of the first note's colour.
  const glm::vec3 start = finger->transform().position();
  frames(50);
  picture("sorting-hint-glide.png");
  const glm::vec3 later = finger->transform().position();
  EXPECT_LT(later.z, start.z - 0.2f) << "towards the trays at the front of the table";

  // Holding a note hides it; the first drop ends it.
  SortItem* note = nullptr;
  for (SortItem* item : game.find_all<SortItem>()) {
    if (!item->game_object().get<SortingSpot>()) note = item;
  }
  ASSERT_NE(note, nullptr);
  const glm::ivec2 at = screen_of(note->transform().position());
  game.pointer().push_down(glm::vec2(at));
  frames(1);
  ASSERT_TRUE(manager->hitObj);
  frames(1);
  EXPECT_FALSE(finger->active_in_hierarchy());
  game.pointer().push_up(glm::vec2(at));
  frames(30);
  EXPECT_EQ(manager->index, 1);
  EXPECT_FALSE(finger->active_in_hierarchy());
}

// Resident memory of this process, in bytes.
long resident_bytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * ::sysconf(_SC_PAGESIZE);
}

// A long offscreen run (a late screenshot, a recording) must hold as much as a
// short one: the same GL objects, and memory that stops growing once the level
// is under way.
TEST_F(MoneySortingPicture, ALongOffscreenRunKeepsGlObjectsAndMemoryFlat) {
  game.set_screen_size({1280, 720});
  manager->InitGame();
  auto run = [&](int n) {
    for (int i = 0; i < n; ++i) {
      game.step(kDt);
      renderer().render(game, game.screen_size());
    }
  };
  run(120);
  const int objects = renderer().stats().gl_objects;
  const long memory = resident_bytes();
  EXPECT_GT(objects, 0);
  run(300);
  EXPECT_EQ(renderer().stats().gl_objects, objects);
  const double grown_mib = static_cast<double>(resident_bytes() - memory) / (1 << 20);
  EXPECT_LT(grown_mib, 16.0) << "memory grew over 300 frames";
  picture("sorting-long-run.png");
}

}  // namespace
