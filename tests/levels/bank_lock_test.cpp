// The vault lock, played through the pointer on its real scene.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include <glm/gtc/quaternion.hpp>

#include "app/autoplay.h"
#include "levels/security/bank_lock.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "scenes/bank_lock_scene.h"
#include "scenes/kit.h"
#include "support/level_fixture.h"

namespace {

using engine::LogLevel;

class BankLock : public testing_support::LevelTest {
 protected:
  void SetUp() override {
    manager = load_level<BankLock_GameManager>(scenes::kBankLockScene);
    ASSERT_NE(manager, nullptr);
  }
  GearNumber& wheel(int i) { return *manager->gearDigits[static_cast<size_t>(i)]; }
  engine::GameObject& object(const std::string& name) {
    engine::GameObject* o = game.find(name);
    EXPECT_NE(o, nullptr) << name;
    return *o;
  }
  void tap_arrow(bool up, int i, int times = 1) {
    for (int t = 0; t < times; ++t) tap(screen(object(std::string(up ? "UpArrow[" : "DownArrow[") + std::to_string(i) + "]")));
  }
  // Taps the arrows until every wheel shows the code (but `off`, left a step
  // away from its digit); a wheel that does not turn fails.
  void dial_code(int off = -1) {
    // The wheel left off goes first, from 0 and not past its digit: the others
    // do not show the code yet.
    for (int n = 0; n < 4; ++n) {
      const int i = off < 0 ? n : (off + n) % 4;
      const int code = manager->code_digit(i);
      const int target = i != off ? code : code > 0 ? code - 1 : 1;
      for (int taps = 0; wheel(i).currentNumber != target; ++taps) {
        ASSERT_LT(taps, 10) << "wheel " << i << " does not turn";
        tap_arrow(wheel(i).currentNumber < target, i);
      }
    }
  }
  void start_unlocking() {
    tap(screen(object("Begin_Unlocking")));
    frames(90);  // past the 1.4 s move-in
  }
  bool door_ready() const { return manager->passedDigitGears; }

  BankLock_GameManager* manager = nullptr;
};

TEST_F(BankLock, LevelStartDrawsACodeAndWritesIt) {
  const std::string code = std::to_string(manager->digit1) + std::to_string(manager->digit2) +
                           std::to_string(manager->digit3) + std::to_string(manager->digit4);
  EXPECT_EQ(manager->passCode->text, "Code = " + code);
  EXPECT_EQ(manager->moneyUI->text, "0");
  EXPECT_EQ(manager->dayUI->text, "DAY 1");
  EXPECT_FALSE(manager->Thief->active_self());
  EXPECT_FALSE(manager->NextLevel->active_self());
  EXPECT_TRUE(manager->Screen1->active_self());
  EXPECT_EQ(manager->doorText->text, "LOCKED");
}

TEST_F(BankLock, EveryDigitCanBeDrawnInEveryPlace) {
  std::set<int> seen[4];
  for (uint64_t seed = 1; seed <= 120; ++seed) {
    game.random().reseed(seed);
    auto* level = load_level<BankLock_GameManager>(scenes::kBankLockScene);
    ASSERT_NE(level, nullptr);
    for (int i = 0; i < 4; ++i) {
      const int d = level->code_digit(i);
      ASSERT_GE(d, 0);
      ASSERT_LE(d, 9);
      seen[i].insert(d);
    }
  }
  for (int i = 0; i < 4; ++i) EXPECT_EQ(seen[i].size(), 10u) << "place " << i;
}

TEST_F(BankLock, ArrowsTurnTheirWheelOneDigitAndStopAtTheEnds) {
  const struct {
    int start;
    bool up;
    int taps;
    int digit;
    int turned;  // digit steps the drum turned, up positive
  } cases[] = {
      {0, true, 3, 3, 3}, {7, true, 4, 9, 2}, {9, true, 1, 9, 0},
      {5, false, 2, 3, -2}, {1, false, 3, 0, -1}, {0, false, 1, 0, 0},
  };
  start_unlocking();
  engine::Transform& drum = *object("gearDigits[1]").transform().find_child("Drum");
  const float step = object("UpArrow[1]").get<GearInput>()->Rotate_Up.x;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.start) + (c.up ? " up x" : " down x") + std::to_string(c.taps));
    wheel(1).currentNumber = c.start;
    const glm::quat before = drum.local_rotation;
    tap_arrow(c.up, 1, c.taps);
    EXPECT_EQ(wheel(1).currentNumber, c.digit);
    const glm::quat expected = before * engine::euler_degrees({step * static_cast<float>(c.turned), 0, 0});
    EXPECT_GT(std::abs(glm::dot(drum.local_rotation, expected)), 0.9999f) << "the picture stays in step with the digit";
  }
}

TEST_F(BankLock, AWheelShowsItsEndsAndAnArrowAtItsStopLooksOffAndClicksSoftly) {
  // On the drum, 9 and 0 are not neighbours: the stop lies between them.
  engine::Transform& drum = *object("gearDigits[1]").transform().find_child("Drum");
  auto angle_of = [&](const std::string& child) {
    const glm::vec3 p = drum.find_child(child)->local_position;
    return glm::degrees(std::atan2(p.y, -p.z));
  };
  const float step = object("UpArrow[1]").get<GearInput>()->Rotate_Up.x;
  const float gap = std::fmod(angle_of("Digit9") - angle_of("Digit0") + 720.0f, 360.0f);  // 0 to 9 the short way round
  EXPECT_GT(gap, step * 1.5f) << "no 9 drawn beside the 0";
  const float stop = std::fmod(angle_of("Stop") - angle_of("Digit0") + 720.0f, 360.0f);
  EXPECT_GT(stop, 0.0f);
  EXPECT_LT(stop, gap);

  start_unlocking();
  auto bar_colour = [&](const char* arrow) {
    return object(arrow).transform().child(0)->game_object().get<engine::MeshRenderer>()->material->color();
  };
  wheel(1).currentNumber = 5;
  frames(1);
  const glm::vec4 lit = bar_colour("DownArrow[1]");
  EXPECT_EQ(bar_colour("UpArrow[1]"), lit);
  const struct {
    int digit;
    const char* off;  // the arrow that cannot move
    const char* on;
    bool up_at_stop;
  } ends[] = {{0, "DownArrow[1]", "UpArrow[1]", false}, {9, "UpArrow[1]", "DownArrow[1]", true}};
  for (const auto& end : ends) {
    SCOPED_TRACE(end.digit);
    wheel(1).currentNumber = end.digit;
    frames(1);
    EXPECT_NE(bar_colour(end.off), lit) << "looks off";
    EXPECT_EQ(bar_colour(end.on), lit);
    const auto& heard = game.audio().headless()->played();
    game.audio().headless()->clear();
    tap_arrow(end.up_at_stop, 1);
    EXPECT_EQ(wheel(1).currentNumber, end.digit);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].cue, engine::Cue::Key);
    EXPECT_LT(heard[0].gain, 1.0f) << "ignored: a soft click";
    game.audio().headless()->clear();
    tap_arrow(!end.up_at_stop, 1);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].cue, engine::Cue::Key);
    EXPECT_EQ(heard[0].gain, 1.0f) << "a step clicks";
  }
}

TEST_F(BankLock, EveryWheelMustShowItsDigitForTheDoorToBeReady) {
  for (int off = 0; off < 4; ++off) {
    SCOPED_TRACE("wheel " + std::to_string(off) + " a step away");
    manager = load_level<BankLock_GameManager>(scenes::kBankLockScene);
    start_unlocking();
    dial_code(off);
    ASSERT_NE(wheel(off).currentNumber, manager->code_digit(off));
    frames(2);
    EXPECT_FALSE(door_ready());
    EXPECT_NE(manager->doorText->text, "Press");
  }
}

TEST_F(BankLock, AnArrowSetBothWaysStepsUpThenDownInOneTap) {
  start_unlocking();
  auto* arrow = object("UpArrow[2]").get<GearInput>();
  arrow->Down = true;
  wheel(2).currentNumber = 4;
  tap_arrow(true, 2);
  EXPECT_EQ(wheel(2).currentNumber, 4);
  wheel(2).currentNumber = 9;
  tap_arrow(true, 2);
  EXPECT_EQ(wheel(2).currentNumber, 8) << "up is stopped at 9, down still applies";
}

TEST_F(BankLock, AWheelOutOfRangeIsRepaired) {
  wheel(0).currentNumber = 10;
  wheel(3).currentNumber = -1;
  frames(1);
  EXPECT_EQ(wheel(0).currentNumber, 0);
  EXPECT_EQ(wheel(3).currentNumber, 9);
}

TEST_F(BankLock, TheDoorIsReadyOnlyOnceTheCameraIsInAndTheWheelsShowTheCode) {
  // The arrows take no taps before the camera is in at the lock, where they
  // are big enough to touch.
  tap_arrow(true, 0);
  EXPECT_EQ(wheel(0).currentNumber, 0) << "before the start";
  for (int i = 0; i < 4; ++i) wheel(i).currentNumber = manager->code_digit(i);
  frames(5);
  EXPECT_FALSE(door_ready()) << "nothing is compared before the start";
  tap(screen(object("Begin_Unlocking")));
  EXPECT_FALSE(manager->Screen1->active_self());
  frames(40);
  tap_arrow(true, 1);
  EXPECT_EQ(wheel(1).currentNumber, manager->code_digit(1)) << "while the camera moves in";
  frames(30);
  EXPECT_FALSE(manager->checkingPassCode) << "still moving in";
  EXPECT_FALSE(door_ready());
  frames(16);
  EXPECT_TRUE(door_ready()) << "set during the move-in: ready on the first compared frame";
  EXPECT_EQ(manager->doorText->text, "Press");
  EXPECT_TRUE(manager->doorTip->active_self()) << "the line under the lock says to tap the door";
  EXPECT_EQ(manager->doorEmission->material->get_color("_EmissionColor"), glm::vec4(0, 1, 0, 1));
}

TEST_F(BankLock, AWheelTurnedAwayFromTheCodeLocksTheDoorAgain) {
  start_unlocking();
  const glm::vec4 locked_glow = manager->doorEmission->material->get_color("_EmissionColor");
  dial_code();
  frames(2);
  ASSERT_TRUE(door_ready());
  // Each wheel in turn: a step away locks the door (its look and its tap),
  // the step back makes it ready again.
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE("wheel " + std::to_string(i));
    const bool up = manager->code_digit(i) < 9;
    tap_arrow(up, i);
    frames(2);
    EXPECT_FALSE(door_ready());
    EXPECT_EQ(manager->doorText->text, "LOCKED");
    EXPECT_EQ(manager->doorEmission->material->get_color("_EmissionColor"), locked_glow);
    EXPECT_FALSE(manager->doorTip->active_self());
    tap(screen(object("Door")));
    frames(2);
    EXPECT_EQ(count_lines(LogLevel::Info, "Level Completed"), 0) << "the door is locked again";
    tap_arrow(!up, i);
    frames(2);
    EXPECT_TRUE(door_ready());
    EXPECT_EQ(manager->doorText->text, "Press");
    EXPECT_TRUE(manager->doorTip->active_self());
  }
  tap(screen(object("Door")));
  EXPECT_EQ(count_lines(LogLevel::Info, "Level Completed"), 1);
  // Once the door is on its way, the wheels no longer count.
  manager->gearDigits[0]->currentNumber = (manager->code_digit(0) + 1) % 10;
  frames(2);
  EXPECT_TRUE(door_ready());
}

TEST_F(BankLock, ATapOnADrumTurnsItAsTheArrowOnThatSide) {
  // Two fifths of the way from the axle to an arrow: on the drum's face.
  auto on_drum = [&](int i, bool upper) {
    const glm::vec2 axle = screen(object("gearDigits[" + std::to_string(i) + "]"));
    const glm::vec2 arrow = screen(object(std::string(upper ? "UpArrow[" : "DownArrow[") + std::to_string(i) + "]"));
    return glm::mix(axle, arrow, 0.4f);
  };
  tap(on_drum(2, true));
  EXPECT_EQ(wheel(2).currentNumber, 0) << "before the camera is in";
  start_unlocking();
  const struct {
    int start;
    bool upper;
    int digit;
  } cases[] = {{4, true, 5}, {4, false, 3}, {9, true, 9}, {0, false, 0}, {8, true, 9}, {1, false, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.start) + (c.upper ? " upper half" : " lower half"));
    for (int i : {0, 2}) {
      wheel(i).currentNumber = c.start;
      const int other = wheel(i == 0 ? 1 : 3).currentNumber;
      tap(on_drum(i, c.upper));
      EXPECT_EQ(wheel(i).currentNumber, c.digit);
      EXPECT_EQ(wheel(i == 0 ? 1 : 3).currentNumber, other) << "only the drum tapped turns";
    }
  }
}

TEST_F(BankLock, TappingTheLockedDoorDoesNothing) {
  start_unlocking();
  ASSERT_FALSE(manager->passedDigitGears) << "seed 1 draws a code other than the wheels' start";
  tap(screen(object("Door")));
  frames(400);
  EXPECT_FALSE(manager->Thief->active_self());
  EXPECT_EQ(count_lines(LogLevel::Info, "Level Completed"), 0);
  EXPECT_FALSE(manager->level_finished());
}

TEST_F(BankLock, OpeningTheDoorShowsTheThiefAndPaysOnce) {
  start_unlocking();
  dial_code();
  frames(2);
  ASSERT_TRUE(door_ready());
  tap(screen(object("Door")));
  EXPECT_EQ(count_lines(LogLevel::Info, "Level Completed"), 1);
  EXPECT_FALSE(manager->doorTip->active_self());
  EXPECT_FALSE(object("UpArrow[0]").get<engine::Collider>()->enabled()) << "the lock is done with";
  // The sequence began on the press, a frame before the tap's release.
  frames(57);
  EXPECT_FALSE(manager->Thief->active_self()) << "the camera moves out for 1 s first";
  // Then the door swings in; the thief shows only once its edge has passed
  // where he stands (about 60 degrees), in the open doorway, never in front
  // of the half-closed door.
  const auto swing = [&] {
    return glm::degrees(glm::angle(object("vaultDoor").transform().local_rotation));
  };
  for (int i = 0; i < 4 + 66; ++i) {
    frames(1);
    if (manager->Thief->active_self()) {
      EXPECT_GE(swing(), 60.0f) << "the thief shows in front of the door";
    }
  }
  EXPECT_TRUE(manager->Thief->active_self());
  frames(170);
  EXPECT_FALSE(manager->level_finished()) << "the door opens for 4 s";
  frames(4);
  EXPECT_TRUE(manager->level_finished());
  frames(86);
  EXPECT_FALSE(manager->NextLevel->active_self()) << "the end sequence waits 1.5 s, showing nothing";
  EXPECT_FALSE(manager->conffetiFX->active_self());
  frames(4);
  EXPECT_TRUE(manager->NextLevel->active_self());
  EXPECT_TRUE(manager->conffetiFX->active_self());
  EXPECT_EQ(game.store().get_int("money"), 30);

  // Another tap on the open door starts nothing again; the reward stays single.
  tap(screen(object("Door")));
  frames(500);
  EXPECT_EQ(count_lines(LogLevel::Info, "Level Completed"), 1);
  EXPECT_EQ(game.store().get_int("money"), 30);
  EXPECT_EQ(game.store().get_int("day"), 2);
  EXPECT_EQ(count_lines(LogLevel::Info, "Saved money : 30 and At Day : 2"), 1);
  EXPECT_EQ(text_of("moneyUI"), "30");
}

TEST_F(BankLock, TheDoorStartsItsEndSequenceOnceWhateverTapsAndKeysFollow) {
  start_unlocking();
  dial_code();
  frames(2);
  ASSERT_TRUE(door_ready());
  const glm::vec2 door = screen(object("Door"));
  tap(door);
  // While the camera moves out, and once the door swings open: taps where
  // the door was and Enter.
  for (int i = 0; i < 3; ++i) {
    frames(20);
    tap(door);
    game.keyboard().push(engine::KeyCode::Enter);
  }
  frames(60 * 6);
  EXPECT_EQ(count_lines(LogLevel::Info, "Level Completed"), 1);
  EXPECT_TRUE(manager->level_finished());
  EXPECT_FALSE(manager->cam->is_in_state("In")) << "the camera moved out once and stayed out";
  EXPECT_FALSE(object("Door").get<engine::Collider>()->enabled()) << "swung open, the door takes no tap";
  EXPECT_EQ(game.store().get_int("money"), 30);
}

// Upright, the far view before START and after the door opens stands nearer,
// so the door fills most of the width as it does sideways; the camera comes
// in to the same place at the lock on either shape, and turning the screen
// mid-way takes the view to the other shape's place.
TEST_F(BankLock, UprightTheFarViewStandsNearerAndTheLockViewIsTheSame) {
  const glm::ivec2 upright{390, 844}, sideways{844, 390};
  const auto door_width = [&] {
    const glm::vec3 c = object("Door").transform().position();
    return std::abs(screen(c + glm::vec3(1.5f, 0, 0)).x - screen(c - glm::vec3(1.5f, 0, 0)).x) /
           static_cast<float>(game.screen_size().x);
  };
  const auto eye = [&] { return engine::Camera::main(game)->transform().position(); };
  game.set_screen_size(sideways);
  frames(2);
  const glm::vec3 far_sideways = eye();
  game.set_screen_size(upright);
  frames(2);
  EXPECT_GT(door_width(), 0.65f) << "the waiting door fills most of an upright phone's width (half, framed for a square)";
  EXPECT_LT(door_width(), 1.0f) << "and all of it shows";
  EXPECT_GT(eye().z, far_sideways.z + 1.0f);
  game.set_screen_size(sideways);
  frames(2);
  EXPECT_LT(glm::distance(eye(), far_sideways), 1e-4f) << "turned back, the sideways view";
  game.set_screen_size(upright);
  frames(2);
  start_unlocking();
  const glm::vec3 near_upright = eye();
  game.set_screen_size(sideways);
  frames(2);
  EXPECT_LT(glm::distance(eye(), near_upright), 1e-4f) << "at the lock, one place for both shapes";
  // The door's label stands clear of the code note under it: its capitals'
  // lowest point a quarter of a capital above the note's top edge.
  const engine::GameObject& label = object("doorText");
  const engine::GameObject& note = object("CodeNote");
  const float cap = label.get<engine::TextMesh>()->character_size * scenes::kit::kCapHeightPerLine;
  const float note_top = note.transform().position().y + note.transform().local_scale.y * 0.5f;
  EXPECT_GT(label.transform().position().y - cap * 0.5f, note_top + cap * 0.25f);
}

TEST_F(BankLock, TheBotOpensTheVaultThroughThePointer) {
  bankday::Autoplay bot(game);
  int played = 0;
  while (bot.tick() && game.active_scene_name() == scenes::kBankLockScene && played++ < 60 * 60) game.step(kDt);
  EXPECT_TRUE(bot.failure().empty()) << bot.failure();
  EXPECT_EQ(game.store().get_int("money"), 30);
  EXPECT_NE(game.active_scene_name(), scenes::kBankLockScene) << "the panel's control moved on";
}

}  // namespace
