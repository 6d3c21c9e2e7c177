// The drive-through as a player sees it: the car shows in the window once it
// has stopped, the check comes in on the tube, and a paid note lies in the tray.
#include <algorithm>

#include "levels/teller/drive_thru.h"
#include "render/level_picture.h"
#include "scenes/drive_thru_scene.h"

namespace {

class DriveThruPicture : public render_test::LevelPicture {};

TEST_F(DriveThruPicture, TheCarTheCheckAndThePaidNotesShowWhereTheyAre) {
  auto* level = load_level<Tollbrook::DriveThruMgr>(scenes::kDriveThruScene);
  ASSERT_NE(level, nullptr);
  game.set_screen_size({844, 390});
  game.find("StartCard")->set_active(false);
  const glm::vec3 car_door = level->carStopPosition->transform().position() + glm::vec3(1.2f, 0.6f, -0.86f);
  const glm::vec3 road = colour_at(picture("drive-empty.png"), car_door);

  level->NewRound();
  frames(60 * 5);
  const auto arrived = picture("drive-check.png");
  EXPECT_GT(glm::distance(colour_at(arrived, car_door), road), 0.2f) << "the car stands at the window";
  const glm::vec3 sheet = colour_at(arrived, game.find("check")->transform().transform_point({0.9f, -0.35f, 0.0f}));
  EXPECT_GT(sheet.r + sheet.g + sheet.b, 2.4f) << "the pale check is up to be signed";

  auto& points = level->currentSignController->checkedList;
  std::fill(points.begin(), points.end(), true);  // every check point crossed
  level->Check();
  level->currentAmount = 500;
  const glm::vec3 tray_at = level->billParent->transform().position();
  const glm::vec3 empty_tray = colour_at(picture("drive-pay.png"), tray_at);
  level->selectableCashControllers.back()->Clicked();  // the $100 note
  frames(90);
  const glm::vec3 paid = colour_at(picture("drive-paid.png"), tray_at);
  EXPECT_GT(glm::distance(paid, empty_tray), 0.15f) << "the note lies in the tray";

  game.set_screen_size({390, 844});
  frames(1);
  picture("drive-upright.png");
  const glm::ivec2 p = screen_of(level->billParent->transform().position());  // upright it has a place of its own
  EXPECT_TRUE(p.x > 0 && p.x < 390 && p.y > 0 && p.y < 844) << "the tray is on an upright screen";
}

}  // namespace
