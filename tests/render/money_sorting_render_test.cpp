// The banknote sorting level as a player sees it: notes show in their own
// colours where they lie, and the ghost finger is drawn until the first drop.
#include "levels/cash/money_sorting.h"
#include "levels/cash/sorting_hint.h"
#include "scenes/money_sorting_scene.h"
#include "platform/render/mesh_renderer.h"
#include "render/level_picture.h"

namespace {

class MoneySortingPicture : public render_test::LevelPicture {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    load(scenes::kMoneySortingScene);
    manager = game.find_first<MoneySorting_GameManager>();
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
    const uint8_t* px = p.at(at.x, at.y);
    const glm::vec3 seen = glm::vec3(px[0], px[1], px[2]) / 255.0f;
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

}  // namespace
