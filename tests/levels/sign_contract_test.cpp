// Contract signing, played through the pointer on its real scene.
#include <gtest/gtest.h>

#include "components/cashier_controller.h"
#include "components/drive_thru_drawer.h"
#include "levels/teller/sign_contract.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/rect_transform.h"
#include "scenes/kit.h"
#include "scenes/sign_contract_scene.h"
#include "support/level_fixture.h"
#include "support/screen_shape.h"

namespace {

// Plays the contract-signing scene with taps and drags at screen positions, then checks what the
// level shows, plays, logs and saves. SetUp loads the scene on its intro. A test that goes further
// presses START, steps enough frames for the timed opening to bring up the signing area, and only
// then signs, because a stroke needs the drawer open. An accepted stroke moves contractIndex from
// 0 to 1, and a second one moves it to 2, where the payout follows. Waits are counted in frames at
// 60 a second, mostly set just short of and just past a delay.
class SignContract : public testing_support::LevelTest {
 protected:
  void SetUp() override {
    level = load_level<SignContract_GameManager>(scenes::kSignContractScene);
    // A fatal failure in SetUp keeps gtest from running the test body, so the tests can use level
    // without checking it again.
    ASSERT_NE(level, nullptr);
  }
  void press_start() { tap(screen(*game.find("Begin_SignigContracts"))); }
  // One stroke along the open signing area's line, from u0 to u1 (0: left end, 1: right end).
  void sign(float u0 = 0.0f, float u1 = 1.0f) {
    // The guide's local x runs from -0.5 to 0.5, so u less 0.5 places a stroke's end on it: 0
    // gives the left end, and 0.6 stops at local x 0.1, short of the right end at 0.5.
    const engine::Transform& guide = *level->drawer->transform().find_child("GuideLine");
    // Both ends are projected through the camera at the moment of the call, so the stroke follows
    // the line on either screen shape.
    drag(line(screen(guide.transform_point({u0 - 0.5f, 0, 0})), screen(guide.transform_point({u1 - 0.5f, 0, 0})), 30));
    frames(1);  // the level sees the desk's verdict on its next frame
  }
  std::string state(const engine::Ref<engine::GameObject>& o) { return o->get<engine::Animator>()->current_state(); }
  Tollbrook::DriveThruDrawer& desk() { return *Tollbrook::DriveThruDrawer::Instance(game); }

  // Belongs to the scene loaded last: a test that loads the scene again must take the new pointer,
  // as the tray test does for each shape.
  SignContract_GameManager* level = nullptr;
};

TEST_F(SignContract, StartsOnTheIntroWithTheCustomerLookAndTheStationPointingAtTheArea) {
  EXPECT_TRUE(level->Screen1->active_self());
  EXPECT_FALSE(level->Contract1->active_self());
  EXPECT_FALSE(level->Contract2->active_self());
  EXPECT_FALSE(level->drawer->active_self());
  EXPECT_FALSE(level->NextLevel->active_self());
  EXPECT_EQ(Tollbrook::CashierController::Instance(game)->check, level->drawer);
  EXPECT_EQ(level->moneyUI->text, "0");
  EXPECT_EQ(level->dayUI->text, "DAY 1");
  // A default Look stands for a customer who was given none.
  EXPECT_NE(level->Npc->look(), engine::Look{}) << "the customer was given a look of their own";
}

TEST_F(SignContract, TheCustomerLooksDifferentFromRunToRun) {
  const engine::Look first = level->Npc->look();
  bool differs = false;
  // Up to four other seeds, 2 to 5, are tried, stopping at the first that gives another look, so
  // one seed that happens to repeat the first look does not fail the test.
  for (uint64_t seed = 2; seed < 6 && !differs; ++seed) {
    engine::EngineConfig config;
    config.seed = seed;
    engine::Engine other(std::move(config));
    bankday::setup_game(other);
    other.load_scene_now(scenes::kSignContractScene);
    other.step(kDt);
    differs = other.find_first<SignContract_GameManager>()->Npc->look() != first;
  }
  EXPECT_TRUE(differs);
}

TEST_F(SignContract, TheStartShowsTheFirstContractAfter3_4sAndItsSigningAreaASecondLater) {
  press_start();
  EXPECT_TRUE(level->StartATM);
  EXPECT_TRUE(level->Init);
  EXPECT_FALSE(level->Screen1->active_self());
  frames(200);  // 3.4 s after the start, less the tap's frames
  EXPECT_FALSE(level->Contract1->active_self());
  // 3.4 s is 204 frames: 200 fall short of it while the tap takes fewer than four, and 206 are
  // past it.
  frames(6);
  EXPECT_TRUE(level->Contract1->active_self());
  EXPECT_FALSE(level->drawer->active_self());
  // One second more is 60 frames; the extra one steps past the moment the area opens.
  frames(61);
  EXPECT_TRUE(level->drawer->active_self());
  EXPECT_TRUE(level->checkingSignature);
}

TEST_F(SignContract, PressingStartTwiceChangesNothing) {
  press_start();
  // The start is asked for again both directly and by name through the object, so either way in
  // must leave the running sequence alone.
  level->Begin_SignigContracts();
  game.find("SignContract_GameManager")->call("Begin_SignigContracts");
  frames(60 * 5);
  EXPECT_TRUE(level->Contract1->active_self());
  EXPECT_FALSE(level->Contract2->active_self()) << "one opening sequence, not two";
  EXPECT_EQ(level->contractIndex, 0);
  // After 5 s the single opening, 4.4 s long, has ended, and a second one would still be counted
  // here if it were waiting.
  EXPECT_EQ(game.running_sequences(), 0u);
}

TEST_F(SignContract, TwoSignaturesFillTheBarAndPayOnce) {
  press_start();
  frames(60 * 5);
  ASSERT_TRUE(level->drawer->active_self());

  sign(0.0f, 0.6f);  // short of the line's end: rejected, the contract stays
  EXPECT_EQ(level->contractIndex, 0);
  EXPECT_TRUE(level->drawer->active_self());

  sign();
  EXPECT_EQ(level->contractIndex, 1);
  EXPECT_FALSE(level->drawer->active_self());
  EXPECT_FALSE(desk().verifiedCheck) << "taken once: cleared in the same frame";
  EXPECT_EQ(state(level->Contract1), "Out");
  EXPECT_EQ(state(level->Progress), "Half");
  // The whole list is compared, so a missing, extra or misplaced sound fails the test.
  EXPECT_EQ(game.audio().headless()->cues(),
            (std::vector<engine::Cue>{engine::Cue::Tap, engine::Cue::Drop, engine::Cue::Wrong, engine::Cue::Correct,
                                      engine::Cue::Stamp}))
      << "the start control's tap, the contract sliding in, the rejected stroke, the signature, the contract stamped away";
  // Two strokes were drawn but one line was logged: the rejected stroke must not write it.
  EXPECT_EQ(count_lines(engine::LogLevel::Info, "Done Drawing !"), 1);

  // 3 s from the first signature to the second area, with fresh flags.
  frames(170);
  EXPECT_FALSE(level->drawer->active_self());
  EXPECT_TRUE(level->Contract2->active_self());
  // 3 s is 180 frames: the area is still hidden after 170, and 15 more make 185.
  frames(15);
  ASSERT_TRUE(level->drawer->active_self());
  // The same drawer serves both contracts, so marks left by the first signature must be gone
  // before the second stroke.
  EXPECT_EQ(level->drawer->get_in_children<Tollbrook::SampleSignController>()->checkedList, std::vector<bool>(5, false));

  sign();
  EXPECT_EQ(level->contractIndex, 2);
  EXPECT_EQ(state(level->Contract2), "Out");
  EXPECT_EQ(state(level->Progress), "Full");
  EXPECT_EQ(count_lines(engine::LogLevel::Info, "Done Drawing !"), 2);
  EXPECT_TRUE(level->conffetiFX->active_self());
  // 2 s is 120 frames, so the panel is looked for at 118 and again at 122.
  frames(118);
  EXPECT_FALSE(level->NextLevel->active_self()) << "the panel waits 2 s after the confetti";
  frames(4);
  EXPECT_TRUE(level->NextLevel->active_self());
  EXPECT_EQ(game.store().get_int("money"), 30);
  EXPECT_EQ(game.store().get_int("day"), 2);
  // Four more seconds outlast the 3 s that brought up the second area, so a third one would have
  // shown by now.
  frames(60 * 4);
  EXPECT_FALSE(level->drawer->active_self()) << "the extra sequence after the second contract shows nothing";
  EXPECT_EQ(level->moneyUI->text, "30");
  EXPECT_EQ(count_lines(engine::LogLevel::Info, "Saved money : 30 and At Day : 2"), 1);
  EXPECT_EQ(count_lines(engine::LogLevel::Info, "Correct Signature!"), 2);
}

// On either shape a signed contract lands in the tray, and the tray and its
// name are drawn where the player sees them; turning the phone carries both.
TEST_F(SignContract, ASignedContractLandsInTheTrayOnEitherShape) {
  const glm::ivec2 sideways{844, 390}, upright{390, 844};
  // Reads level when called, so it checks the scene loaded for the current shape. The sheet must
  // lie within 0.2 of the tray's position on x and z, and less than 0.2 above it.
  auto in_tray = [&](const char* when) {
    SCOPED_TRACE(when);
    const engine::GameObject& tray = *game.find("OutTray");
    const glm::vec3 sheet = level->Contract1->transform().find_child("Sheet")->position();
    const glm::vec3 at = tray.transform().position();
    EXPECT_LT(std::abs(sheet.x - at.x), 0.2f);
    EXPECT_LT(std::abs(sheet.z - at.z), 0.2f);
    EXPECT_GT(sheet.y, at.y) << "on it";
    EXPECT_LT(sheet.y - at.y, 0.2f);
    for (const char* name : {"OutTray", "DonePlacard"}) {
      const engine::GameObject& o = *game.find(name);
      EXPECT_TRUE(o.get<engine::MeshRenderer>()->enabled()) << name;
      const glm::vec2 p = screen(o);
      const glm::vec2 size = game.screen_size();
      EXPECT_TRUE(p.x > 0 && p.y > 0 && p.x < size.x && p.y < size.y) << name << " on the screen";
    }
    // One equality covers both shapes: the cabinet must be drawn at 390x844 and hidden at 844x390.
    EXPECT_EQ(game.find("TrayCabinet")->get<engine::MeshRenderer>()->enabled(), game.screen_size() == upright)
        << "the cabinet it stands on upright";
  };
  for (const glm::ivec2 shape : {sideways, upright}) {
    SCOPED_TRACE(shape.x);
    // A fresh scene for each shape starts with both contracts unsigned.
    level = load_level<SignContract_GameManager>(scenes::kSignContractScene);
    game.set_screen_size(shape);
    press_start();
    frames(60 * 5);
    sign();
    ASSERT_EQ(level->contractIndex, 1);
    // One second lets the contract reach the tray, well before the next signing area is due at 3
    // s.
    frames(60);
    in_tray("landed");
    game.set_screen_size(shape == upright ? sideways : upright);
    frames(2);
    in_tray("turned");
  }
}

// Upright the customer's card stands just past the contract being signed: as
// the signed one lifts and flies to the tray, it never passes over the sum.
TEST_F(SignContract, UprightASignedContractFliesClearOfTheCustomersSum) {
  game.set_screen_size({390, 844});
  press_start();
  frames(60 * 5);
  const engine::GameObject& amount = *game.find("checkAmount");
  // The points tested below are fixed offsets, not taken from the glyphs, so an empty sum would go
  // unnoticed without this.
  ASSERT_FALSE(text_of("checkAmount").empty());
  const engine::GameObject& paper = level->Contract1->transform().find_child("Sheet")->find_child("Paper")->game_object();
  sign();
  ASSERT_EQ(level->contractIndex, 1);
  ASSERT_TRUE(level->Contract1->get<engine::Animator>()->is_in_state("Out"));
  // The flight is checked frame by frame for 50 frames, about 0.8 s, starting before the first
  // step, since the paper might cross the sum only briefly.
  for (int f = 0; f < 50; ++f) {
    SCOPED_TRACE(f);
    std::vector<glm::vec2> sheet;
    // The corners go round the paper in order, so joined up they outline it instead of crossing
    // over.
    for (const glm::vec2 c : {glm::vec2(-0.5f, -0.5f), glm::vec2(0.5f, -0.5f), glm::vec2(0.5f, 0.5f), glm::vec2(-0.5f, 0.5f)}) {
      sheet.push_back(screen(paper.transform().transform_point({c.x, c.y, 0.0f})));
    }
    // The sum's glyphs: across it, at its capitals' foot, middle and top.
    const float cap = amount.get<engine::TextMesh>()->character_size * scenes::kit::kCapHeightPerLine;
    for (const float x : {-0.2f, 0.0f, 0.2f}) {
      for (const float y : {-0.5f * cap, 0.0f, 0.5f * cap}) {
        EXPECT_FALSE(testing_support::inside(sheet, screen(amount.transform().transform_point({x, y, 0.0f})))) << x << ", " << y;
      }
    }
    frames(1);
  }
}

// Upright the bank's sign hangs on the wall between the heads-up display's
// pills and the customer: whole on the screen and clear of every pill, before
// START and while each contract is signed (the camera then comes down).
TEST_F(SignContract, UprightTheSignStaysClearOfTheHeadsUpDisplay) {
  game.set_screen_size({390, 844});
  frames(2);
  const engine::GameObject& bank_sign = *game.find("Sign");
  const auto check = [&](const char* when) {
    SCOPED_TRACE(when);
    // Starts inside out, so the first corner sets both min and max.
    engine::Rect box{glm::vec2(1e9f), glm::vec2(-1e9f)};
    for (const float x : {-0.5f, 0.5f}) {
      for (const float y : {-0.5f, 0.5f}) {
        const glm::vec2 p = screen(bank_sign.transform().transform_point({x, y, -0.5f}));
        box.min = glm::min(box.min, p);
        box.max = glm::max(box.max, p);
      }
    }
    EXPECT_GE(box.min.x, 0.0f);
    EXPECT_GE(box.min.y, 0.0f);
    EXPECT_LE(box.max.x, 390.0f);
    for (const char* pill : {"MoneyPill", "DayPill", "ToggleSound"}) {
      const engine::Rect hud = engine::ui_screen_rect(*game.find(pill));
      // Two boxes are apart when a gap separates them on either axis, and touching edges count as
      // apart. A pill at y 40..90 clears a sign at y 100..200 even if they overlap in x.
      const bool apart = box.max.x <= hud.min.x || hud.max.x <= box.min.x || box.max.y <= hud.min.y || hud.max.y <= box.min.y;
      EXPECT_TRUE(apart) << pill << ": sign y " << box.min.y << ".." << box.max.y << ", pill y " << hud.min.y << ".." << hud.max.y;
    }
  };
  check("before START");
  press_start();
  frames(60 * 5);
  ASSERT_TRUE(level->drawer->active_self());
  check("the first contract signed");
  sign();
  // 3 s, on top of the frame sign() steps, brings up the second area; the two assertions make sure
  // the last check really sees the second contract open.
  frames(60 * 3);
  ASSERT_EQ(level->contractIndex, 1);
  ASSERT_TRUE(level->drawer->active_self());
  check("the second contract signed");
}

}  // namespace
