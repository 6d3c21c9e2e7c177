// The banknote sorting level as a player sees it: notes show in their own
// colours where they lie, and the ghost finger is drawn until the first drop.
#include <unistd.h>

#include <algorithm>
#include <fstream>

#include "app/screen_point.h"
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

// What a move looks like on a landscape phone: a note dropped on the wrong
// tray shows red while it flashes; a right one leaves its value floating on a
// light tag above the tray.
TEST_F(MoneySortingPicture, AWrongDropShowsRedAndARightOneFloatsItsValue) {
  game.set_screen_size({844, 390});
  frames(1);
  const auto start = bankday::screen_point(*game.find("InitGame"));
  ASSERT_TRUE(start);
  game.pointer().push_down(*start);
  frames(1);
  game.pointer().push_up(*start);
  frames(40);
  ASSERT_FALSE(game.find("StartCard")->active_self()) << "START put the card away";
  auto notes_of = [&](bool blue) {
    std::vector<engine::GameObject*> out;
    for (SortItem* item : game.find_all<SortItem>()) {
      if (!item->game_object().get<SortingSpot>() && (item->currentType == "Blue") == blue) out.push_back(&item->game_object());
    }
    return out;
  };
  const glm::vec3 tray = game.find("ZoneBlue")->transform().position();
  auto drop_on_blue = [&](engine::GameObject& note, float across) {
    const glm::vec2 from(screen_of(note.transform().position()));
    const glm::vec2 to(screen_of(tray + glm::vec3(across, MoneySorting_GameManager::kHeldHeight - tray.y, 0)));
    game.pointer().push_down(from);
    frames(1);
    for (int i = 1; i <= 12; ++i) {
      game.pointer().push_move(glm::mix(from, to, static_cast<float>(i) / 12.0f));
      frames(1);
    }
    game.pointer().push_up(to);
  };
  // How red a note looks: red over green at its reddest spot on a grid over its face.
  auto redness = [&](const engine::gl::Pixels& p, const engine::GameObject& note) {
    int most = -255;
    for (float x : {-0.35f, 0.0f, 0.35f}) {
      for (float z : {-0.3f, 0.0f, 0.3f}) {
        const glm::ivec2 at = screen_of(note.transform().transform_point({x, 0.5f, z}));
        const uint8_t* c = p.at(at.x, at.y);
        most = std::max(most, static_cast<int>(c[0]) - static_cast<int>(c[1]));
      }
    }
    return most;
  };

  auto wrong = notes_of(false);
  ASSERT_FALSE(wrong.empty());
  engine::GameObject& note = *wrong.front();
  const int before = redness(picture("sorting-before-wrong.png"), note);
  drop_on_blue(note, -0.4f);
  frames(14);  // falling in, the flash near its height
  const engine::gl::Pixels flashed = picture("sorting-wrong.png");
  EXPECT_GT(redness(flashed, note), before + 60) << "the wrong note shows red";

  auto right = notes_of(true);
  ASSERT_FALSE(right.empty());
  frames(60);
  drop_on_blue(*right.front(), 0.4f);
  frames(24);
  engine::GameObject* tag = game.find("FloatingValue");
  ASSERT_NE(tag, nullptr);
  const engine::gl::Pixels floated = picture("sorting-right.png");
  // The pad round the value: beside the glyphs, left and right of the middle.
  const glm::ivec2 middle = screen_of(tag->transform().position());
  int lightest = 0;
  for (int dx : {-45, 0, 45}) {
    const uint8_t* c = floated.at(middle.x + dx, middle.y);
    lightest = std::max(lightest, c[0] + c[1] + c[2]);
  }
  EXPECT_GT(lightest, 3 * 200) << "the light tag of the floating value shows";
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
