// The bank robbery, played through the pointer on its real scene: the robber
// turns, his radar leaves and re-enters the alarm area, buttons light and go
// dark, taps complete them, and the police end the level.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "frame/reward.h"
#include "levels/security/bank_robbery.h"
#include "levels/security/robbery_hint.h"
#include "platform/audio/audio.h"
#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/render/mesh_renderer.h"
#include "scenes/bank_robbery_scene.h"
#include "support/level_fixture.h"
#include "support/step_until.h"
#include "table_view.h"

namespace {

using GameState = RobberyLevel_Manager::GameState;
using TheifStates = RobberyLevel_Manager::TheifStates;

// Each test gets a freshly loaded scene and drives it mostly by pointer taps, reading the
// manager's public state between frames. Two views of the buttons exist: the manager's
// SOS_Buttons, which shrinks as buttons are completed, and the fixture's own list, which does not.
class BankRobbery : public testing_support::LevelTest {
 protected:
  void SetUp() override {
    manager = load_level<RobberyLevel_Manager>(scenes::kBankRobberyScene);
    ASSERT_NE(manager, nullptr);
    // The copy below is taken while the list is still whole. A fatal assertion only leaves SetUp,
    // but googletest then skips the test body, so no test runs with a null manager.
    ASSERT_EQ(manager->SOS_Buttons.size(), 3u);
    for (const auto& b : manager->SOS_Buttons) buttons.push_back(b.get());
  }

  // Steps frames until the condition holds; false when `seconds` ran out.
  bool frames_until(const std::function<bool()>& ready, double seconds) {
    return testing_support::step_until(game, ready, seconds);
  }
  // Taps START; the robber's radar has entered the alarm area on return.
  void start_play() {
    // A failed ASSERT in here returns from this helper only; the calling test carries on.
    tap(screen(*game.find("InitGame")));
    ASSERT_TRUE(manager->init);
    frames(1);
  }
  // The component is dereferenced unchecked, so pass only objects that carry a DynamicButton.
  static DynamicButton& dynamic(engine::GameObject& button) { return *button.get<DynamicButton>(); }
  // Gives the material pointer itself, so comparing it with idleButton, activeButton or
  // completedButton tests identity, not colour. It reads the first child, so the cap must stay
  // child 0 of its button.
  static const std::shared_ptr<engine::Material>& look(engine::GameObject& button) {
    return button.transform().child(0)->game_object().get<engine::MeshRenderer>()->material;
  }
  // Null while no button is lit. The answer can change with every frame or tap, so tests that
  // follow one button keep a reference to it first.
  engine::GameObject* lit() {
    DynamicButton* b = RobberyHint::lit_button(*manager);
    return b ? &b->game_object() : nullptr;
  }
  // Aims at the cap, the first child, rather than at the button's root object.
  void tap_button(engine::GameObject& button) { tap(screen(button.transform().child(0)->game_object())); }
  // Where the robber faces, on the floor.
  glm::vec3 facing() const {
    // The heading is read from the Turn child, not from the character's root. Its forward axis is
    // +Z; dropping y and normalizing again leaves a unit vector, so the dot of two headings is the
    // cosine of the angle between them.
    const engine::Transform* turn = manager->maskedTheif->transform().find_child("Turn");
    glm::vec3 f = turn->rotation() * glm::vec3(0, 0, 1);
    f.y = 0;
    return glm::normalize(f);
  }
  // Plays on until a button is lit and taps it; false when none lights in time.
  bool complete_next_button() {
    if (!frames_until([&] { return lit() != nullptr; }, 40.0)) return false;
    // The count is read just before the tap, so the result is true only if this one tap completed
    // exactly one button.
    const int before = manager->completedButtons;
    tap_button(*lit());
    return manager->completedButtons == before + 1;
  }

  // How often a cue has sounded.
  int cues(engine::Cue cue) {
    const auto played = game.audio().headless()->cues();
    return static_cast<int>(std::count(played.begin(), played.end(), cue));
  }

  RobberyLevel_Manager* manager = nullptr;
  // Plain pointers in the scene's order, taken before play. They still reach a button after the
  // manager has removed it from its list.
  std::vector<engine::GameObject*> buttons;
};

TEST_F(BankRobbery, LevelStartsWithTheHudAndNothingRunsBeforeInitGame) {
  EXPECT_EQ(manager->moneyUI->text, "0");
  EXPECT_EQ(manager->dayUI->text, "DAY 1");
  EXPECT_EQ(manager->requiredCount, 3);
  EXPECT_FALSE(manager->maskedTheif->game_object().active_self());
  for (const auto& h : manager->Hostages) EXPECT_FALSE(h->game_object().active_self());
  EXPECT_FALSE(manager->policeSiren->active_self());
  EXPECT_FALSE(manager->policeCharacter->active_self());
  EXPECT_FALSE(manager->NextLevel->active_self());

  // The robber shown and turned by hand before the start: his radar passes
  // light nothing, and taps on the buttons are not handled.
  manager->maskedTheif->game_object().set_active(true);
  // The alarm area is tracked even before the start: shown, the robber already counts as on the
  // radar.
  frames(2);
  EXPECT_TRUE(manager->onRadar);
  // Moves only the radar, to 5 units behind the Turn pivot, which takes it out of the alarm area
  // without waiting for an animation.
  manager->maskedTheif->transform().find_child("Turn")->find_child("Radar")->local_position = {0, 1, -5};
  frames(2);
  EXPECT_FALSE(manager->onRadar);
  EXPECT_TRUE(manager->miniGame) << "the leave is noted but not acted on";
  EXPECT_EQ(lit(), nullptr);
  EXPECT_EQ(count_lines(engine::LogLevel::Info, "Begin Mini Game !!"), 0);
  // Lit by hand, so the missing start is the only thing left that can make the tap count for
  // nothing.
  dynamic(*buttons[0]).ButtonIsRequired(manager->activeButton);
  tap_button(*buttons[0]);
  EXPECT_FALSE(dynamic(*buttons[0]).completed);
  EXPECT_EQ(manager->completedButtons, 0);
  // 240 frames are 4 s, well over the 2.2 s within which a started robber goes from Focus to
  // Searching, so a state machine running too early would show here.
  frames(240);
  EXPECT_EQ(manager->theifStates, TheifStates::Focus);
  EXPECT_FALSE(manager->maskedTheif->trigger_set("Focus")) << "DoFocus has not acted";
  EXPECT_EQ(count_lines(engine::LogLevel::Info, "Steering"), 0);
}

TEST_F(BankRobbery, InitGameShowsTheHostagesOnTheFloorAndTheRobberWatchingTheButtons) {
  start_play();
  for (const auto& h : manager->Hostages) {
    EXPECT_TRUE(h->game_object().active_self());
    EXPECT_FLOAT_EQ(h->transform().position().y, 0.04f);
  }
  EXPECT_TRUE(manager->maskedTheif->game_object().active_self());
  frames(1);
  EXPECT_TRUE(manager->onRadar) << "the radar starts inside the alarm area";
  ASSERT_NE(manager->radar(), nullptr);
  EXPECT_EQ(manager->radar()->tag, "Radar");

  // Hostages with a random speed differ from the scene's 1; the others keep it.
  int random_speeds = 0;
  for (const auto& h : manager->Hostages) {
    // Only a modifier with BankRobbery set draws a random speed. The range 0.05 to 0.8 excludes 1,
    // so a drawn speed cannot be mistaken for the scene's own.
    if (const auto* modifier = h->game_object().get<AnimationModifier>(); modifier && modifier->BankRobbery) {
      EXPECT_GE(h->speed, 0.05f);
      EXPECT_LE(h->speed, 0.8f);
      ++random_speeds;
    } else {
      EXPECT_FLOAT_EQ(h->speed, 1.0f);
    }
  }
  // Without this, a scene with no random hostage would pass the loop above unnoticed.
  EXPECT_GT(random_speeds, 0);
}

TEST_F(BankRobbery, TheRobberFocusesTurnsAndLooksBackWithoutEverJumping) {
  start_play();
  // The heading at the start is the reference for looking at the buttons; each angle called away
  // below is measured from it.
  const glm::vec3 watching = facing();
  EXPECT_TRUE(frames_until([&] { return manager->theifStates == TheifStates::Searching; }, 2.2));
  EXPECT_GE(manager->randomReaction, 2);
  EXPECT_LE(manager->randomReaction, 3);
  frames(2);
  EXPECT_EQ(count_lines(engine::LogLevel::Info, "Steering"), 1);

  // Through a minute of turns the robber swings smoothly, both ways, and his
  // radar leaves the buttons only when he is turned well away.
  glm::vec3 last = facing();
  float widest = 0.0f, largest_step = 0.0f;
  bool turned_right = false, turned_left = false;
  for (int i = 0; i < 60 * 60; ++i) {
    frames(1);
    const glm::vec3 now = facing();
    // Rounding can push the dot of two unit vectors just past 1, where acos gives NaN. The clamp
    // prevents that; std::max would otherwise drop the NaN silently and hide the frame.
    largest_step = std::max(largest_step, std::acos(std::clamp(glm::dot(now, last), -1.0f, 1.0f)));
    const float away = std::acos(std::clamp(glm::dot(now, watching), -1.0f, 1.0f));
    widest = std::max(widest, away);
    // The sign of the cross product's y tells the side: from +Z to +X it is (0, 1, 0), counted as
    // right, and to -X it is (0, -1, 0), counted as left. Only swings beyond 100 degrees count.
    if (away > glm::radians(100.0f)) (glm::cross(watching, now).y > 0 ? turned_right : turned_left) = true;
    if (!manager->onRadar) {
      EXPECT_GT(away, glm::radians(45.0f)) << "the radar left while he still looked at the buttons";
    }
    last = now;
  }
  EXPECT_TRUE(turned_right && turned_left);
  EXPECT_GT(widest, glm::radians(100.0f));
  // 8 degrees a frame is 480 degrees a second at 60 frames a second: room for a quick turn, but
  // not for a snap between poses.
  EXPECT_LT(largest_step, glm::radians(8.0f)) << "a turn jumped";
  EXPECT_GT(count_lines(engine::LogLevel::Info, "Begin Mini Game !!"), 3);
}

TEST_F(BankRobbery, ALitButtonGoesDarkWhenTheRadarReturns) {
  start_play();
  ASSERT_TRUE(frames_until([&] { return lit() != nullptr; }, 10.0));
  // Held as a reference because lit() no longer finds this button once it goes dark, and the
  // checks after the radar's return still need it.
  engine::GameObject& shown = *lit();
  EXPECT_FALSE(manager->onRadar);
  EXPECT_EQ(look(shown), manager->activeButton);
  // randomCall is a position in the manager's current list, not in the fixture's, and the two
  // differ once a button has been completed.
  EXPECT_EQ(&shown, manager->SOS_Buttons[static_cast<size_t>(manager->randomCall)].get());
  for (engine::GameObject* b : buttons) {
    if (b != &shown) {
      EXPECT_EQ(look(*b), manager->idleButton);
    }
    // More than its colour: only the lit one glows, and its glow moves.
    EXPECT_EQ(dynamic(*b).Glow->active_in_hierarchy(), b == &shown);
  }
  // The halo is a live reference, while the position and size below are copies, so the comparison
  // after 12 frames (0.2 s) sets then against now.
  const engine::Transform& halo = *dynamic(shown).Glow->transform().find_child("Halo");
  const glm::vec3 seen = halo.position();
  const float size = halo.local_scale.x;
  frames(12);
  EXPECT_GT(glm::distance(halo.position(), seen), 0.02f);
  EXPECT_GT(std::abs(halo.local_scale.x - size), 0.1f);
  // It stays lit while he looks away, and every button is dark once he is back.
  ASSERT_TRUE(frames_until([&] { return manager->onRadar; }, 5.0));
  for (engine::GameObject* b : buttons) {
    EXPECT_FALSE(dynamic(*b).activated);
    EXPECT_EQ(look(*b), manager->idleButton);
    EXPECT_FALSE(dynamic(*b).Glow->active_in_hierarchy());
  }
  // A tap on it now only plays the press, and says it was wrong.
  tap_button(shown);
  EXPECT_EQ(manager->completedButtons, 0);
  EXPECT_FALSE(dynamic(shown).completed);
  EXPECT_EQ(manager->feedback->wrongs(), 1);
  EXPECT_EQ(manager->feedback->corrects(), 0);
  EXPECT_EQ(cues(engine::Cue::Wrong), 1);
  // The hand plays Buzz on a correct tap as well, so this shows only that the press was played;
  // the feedback counts and the cue tell right from wrong.
  EXPECT_EQ(dynamic(shown).HandClick->get<engine::Animator>()->current_state(), "Buzz");
  EXPECT_EQ(dynamic(shown).Buzzer->current_state(), "Buzz");
}

TEST_F(BankRobbery, TappingTheLitButtonSendsTheAlarmAndAlarmsTheRobber) {
  start_play();
  ASSERT_TRUE(frames_until([&] { return lit() != nullptr; }, 10.0));
  engine::GameObject& shown = *lit();
  tap_button(shown);
  EXPECT_TRUE(dynamic(shown).completed);
  EXPECT_FALSE(dynamic(shown).activated);
  EXPECT_EQ(look(shown), manager->completedButton);
  EXPECT_FALSE(dynamic(shown).Glow->active_in_hierarchy());
  EXPECT_EQ(manager->completedButtons, 1);
  // Completing a button takes it out of the manager's list, which is why its look is checked
  // through the reference held above.
  EXPECT_EQ(manager->SOS_Buttons.size(), 2u);
  for (const auto& b : manager->SOS_Buttons) EXPECT_NE(b.get(), &shown);
  EXPECT_EQ(manager->theifStates, TheifStates::Attention);
  EXPECT_EQ(dynamic(shown).HandClick->get<engine::Animator>()->current_state(), "Buzz");
  EXPECT_EQ(manager->feedback->corrects(), 1);
  EXPECT_EQ(manager->feedback->wrongs(), 0);
  EXPECT_EQ(cues(engine::Cue::Correct), 1);
  EXPECT_TRUE(game.find("Alert")->active_in_hierarchy()) << "the '!' over his head";

  // He watches the buttons for 6 s, then his next turn is short.
  ASSERT_TRUE(frames_until([&] { return manager->onRadar; }, 2.0));
  // The wait above comes first because he may still be turned away at the tap. The 6.5 s limit
  // then covers the 6 s watch with half a second to spare.
  EXPECT_TRUE(frames_until([&] { return manager->theifStates == TheifStates::Searching; }, 6.5));
  EXPECT_GE(manager->randomReaction, 0);
  EXPECT_LE(manager->randomReaction, 3) << "an alert turn lasts 0 or 1 s, unless an earlier cycle drew";
}

TEST_F(BankRobbery, ACompletedButtonNeverLightsAgainAndKeepsItsLook) {
  start_play();
  ASSERT_TRUE(complete_next_button());
  engine::GameObject* done = nullptr;
  for (engine::GameObject* b : buttons) {
    // Searched in the fixture's list, since the manager's list no longer holds the completed
    // button.
    if (dynamic(*b).completed) done = b;
  }
  ASSERT_NE(done, nullptr);
  int lit_others = 0;
  for (int i = 0; i < 60 * 60; ++i) {
    frames(1);
    // Fatal on purpose in a loop of 3600 frames: the first bad frame ends the test instead of
    // reporting the same failure thousands of times.
    ASSERT_FALSE(dynamic(*done).activated);
    ASSERT_EQ(look(*done), manager->completedButton);
    // Counts frames, not separate lightings. It only has to end above zero, which proves the
    // minute really had buttons lighting up.
    if (lit() && lit() != done) ++lit_others;
  }
  EXPECT_GT(lit_others, 0) << "the other buttons kept lighting";
}

TEST_F(BankRobbery, OnlyTheFirstThreeListPositionsTakeATap) {
  // A fourth button behind the three, lit: a tap on it does nothing until an
  // earlier button has been completed and removed.
  engine::GameObject& extra = game.create("SOS_Buttons[3]");
  extra.transform().local_position = {0, 1.0f, 0.4f};
  // The cap is created as the first child and carries both renderer and collider, because look()
  // and tap_button() go through child 0.
  engine::GameObject& extra_cap = game.create("Backcolor", &extra);
  extra_cap.add<engine::MeshRenderer>(engine::Mesh::Cylinder, manager->idleButton);
  extra_cap.add<engine::BoxCollider>(glm::vec3(0.8f, 0.3f, 0.8f));
  extra.add<DynamicButton>();
  // Appended behind the scene's three, so it sits at position 3, one beyond the positions that
  // take a tap.
  manager->SOS_Buttons.emplace_back(extra);
  start_play();
  dynamic(extra).ButtonIsRequired(manager->activeButton);
  tap_button(extra);
  EXPECT_FALSE(dynamic(extra).completed);

  // With the first button gone, the fourth is at position 2.
  manager->SOS_Buttons.erase(manager->SOS_Buttons.begin());
  dynamic(extra).ButtonIsRequired(manager->activeButton);
  tap_button(extra);
  EXPECT_TRUE(dynamic(extra).completed);
  EXPECT_EQ(manager->completedButtons, 1);
}

TEST_F(BankRobbery, TapsNeverReadPastTheEndOfAShortList) {
  start_play();
  // One button left, at position 0; taps on it and around it are safe.
  manager->SOS_Buttons.resize(1);
  engine::GameObject& last = *manager->SOS_Buttons[0];
  dynamic(last).ButtonIsRequired(manager->activeButton);
  // The first tap hits the remaining lit button and empties the list, so the two after it, and the
  // one at a bare world point, are handled with no entries at all.
  for (engine::GameObject* b : buttons) tap_button(*b);
  tap(screen(glm::vec3(0, 0.05f, 3.0f)));
  EXPECT_TRUE(dynamic(last).completed);
  EXPECT_EQ(manager->completedButtons, 1);
  EXPECT_TRUE(manager->SOS_Buttons.empty());
}

TEST_F(BankRobbery, WithNoButtonsTheLevelIsWonOnTheFirstFrameAfterInitGame) {
  manager->SOS_Buttons.clear();
  // Both are set to nothing so that 0 completed meets 0 required; the required count is a separate
  // field and is not derived from the cleared list here.
  manager->requiredCount = 0;
  // Called directly, not through a tap, because a tap steps frames of its own and the single frame
  // below has to be the first one after the start.
  manager->InitGame();
  frames(1);
  EXPECT_EQ(manager->gameState, GameState::Win);
  EXPECT_EQ(manager->theifStates, TheifStates::Catpured);
}

TEST_F(BankRobbery, TheThirdAlarmBringsThePoliceTheCaptureAndTheRewardOnce) {
  start_play();
  ASSERT_TRUE(complete_next_button());
  ASSERT_TRUE(complete_next_button());
  ASSERT_TRUE(frames_until([&] { return lit() != nullptr; }, 40.0));
  const glm::vec2 last = screen(lit()->transform().child(0)->game_object());
  // Press and release are sent separately to stop on the frame between them: the press already
  // completes the button, while the win is seen only on the next frame.
  game.pointer().push_down(last);
  frames(1);
  EXPECT_EQ(manager->completedButtons, 3);
  EXPECT_EQ(manager->theifStates, TheifStates::Attention) << "the last alarm still alarms him";
  EXPECT_NE(manager->gameState, GameState::Win) << "the win check ran before the tap";
  game.pointer().push_up(last);
  frames(1);
  // Which state he is in depends on the side he had turned to and on whether the trigger has been
  // used yet, so a pending trigger and each way back to Focus are accepted.
  EXPECT_TRUE(manager->maskedTheif->trigger_set("Focus") || manager->maskedTheif->current_state() == "RightToFocus" ||
              manager->maskedTheif->current_state() == "LeftToFocus" || manager->maskedTheif->current_state() == "Focus");
  EXPECT_EQ(manager->gameState, GameState::Win);
  EXPECT_EQ(manager->theifStates, TheifStates::Catpured);
  // Taken before the radar is switched off. Disappearing from the area could look like a turn
  // away, and the count compared below shows that it starts no new mini game.
  const int mini_games = count_lines(engine::LogLevel::Info, "Begin Mini Game !!");
  frames(1);
  EXPECT_TRUE(manager->policeSiren->active_self());
  EXPECT_TRUE(manager->policeCharacter->active_self());
  EXPECT_FALSE(manager->radar()->active_self()) << "the radar goes with the capture";
  frames(2);
  EXPECT_EQ(count_lines(engine::LogLevel::Info, "Begin Mini Game !!"), mini_games) << "switching it off is no turn away";
  EXPECT_TRUE(manager->thiefWeapon->active_self());

  // The waits follow the sequence in order: the capture pose, then the weapon hidden, then the
  // hostages' cheer. Each limit runs from the moment the previous step was seen.
  ASSERT_TRUE(frames_until([&] { return manager->maskedTheif->current_state() == "Capture"; }, 1.2));
  ASSERT_TRUE(frames_until([&] { return !manager->thiefWeapon->active_self(); }, 1.2));
  EXPECT_TRUE(manager->maskedTheif->apply_root_motion);
  ASSERT_TRUE(frames_until([&] { return manager->Hostages[0]->current_state() == "Win"; }, 1.0));
  for (const auto& h : manager->Hostages) {
    EXPECT_EQ(h->current_state(), "Win");
    // Includes the hostages that had drawn a slow random speed: the win sets them back to 1.
    EXPECT_FLOAT_EQ(h->speed, 1.0f);
  }
  // The win sequence runs again every frame; the cheer still plays on.
  frames(30);
  // 30 frames are 0.5 s. A cheer restarted on each frame would stay near 0, so more than 0.4 s in
  // the state shows that it was left to play.
  EXPECT_GT(manager->Hostages[0]->state_time(), 0.4);

  EXPECT_TRUE(manager->conffetiFX->active_self());
  ASSERT_TRUE(frames_until([&] { return manager->NextLevel->active_self(); }, 1.6));
  // Five more seconds with the win sequence still running give a second payment or a second day
  // the chance to show up.
  frames(60 * 5);
  EXPECT_EQ(game.store().get_int("money"), kLevelReward);
  EXPECT_EQ(game.store().get_int("day"), 2);
  EXPECT_EQ(count_lines(engine::LogLevel::Info, "Saved money : 30 and At Day : 2"), 1);
  EXPECT_EQ(manager->moneyUI->text, "30");
  EXPECT_EQ(cues(engine::Cue::Alarm), 1) << "the siren sounds once, though the police are shown again every frame";
  EXPECT_EQ(text_of("bannerText"), RobberyHint::kWon);

  // The panel's control moves on to the next scene.
  const int index = game.active_scene_index();
  tap(screen(*game.find("Get_EndLevel_Reward_Then_Transport")));
  frames(1);
  EXPECT_NE(game.active_scene_index(), index);
}

TEST_F(BankRobbery, TheBannerAndTheMarkerSayWhenItIsSafeAndWhichButtonIsLit) {
  EXPECT_FALSE(game.find("Banner")->active_in_hierarchy());
  start_play();
  frames(1);
  EXPECT_EQ(text_of("bannerText"), RobberyHint::kWatching);
  EXPECT_FALSE(game.find("LitMarker")->active_in_hierarchy());
  ASSERT_TRUE(frames_until([&] { return lit() != nullptr; }, 10.0));
  // The lit button was seen at the end of a frame; one more lets the banner and marker catch up
  // with it.
  frames(1);
  EXPECT_EQ(text_of("bannerText"), RobberyHint::kSafe);
  engine::GameObject& marker = *game.find("LitMarker");
  EXPECT_TRUE(marker.active_in_hierarchy());
  const glm::vec3 at = lit()->transform().position();
  // Compares x and z only: the marker has to stand over the button, at whatever height.
  EXPECT_LT(glm::distance(glm::vec2(marker.transform().position().x, marker.transform().position().z), glm::vec2(at.x, at.z)),
            0.01f);
  EXPECT_TRUE(game.find("HintFinger")->active_in_hierarchy()) << "the ghost finger shows the first press";
  tap_button(*lit());
  frames(1);
  EXPECT_FALSE(game.find("HintFinger")->active_in_hierarchy());
  EXPECT_EQ(text_of("bannerText"), RobberyHint::kAlarmed);
}

TEST_F(BankRobbery, NpcAttentionAlarmsTheRobberFromAnyState) {
  start_play();
  ASSERT_TRUE(frames_until([&] { return manager->theifStates == TheifStates::Searching; }, 3.0));
  // Called by name, so a renamed method would still compile and fail only here. The state is read
  // with no frame in between: the alarm takes effect within the call.
  EXPECT_TRUE(manager->game_object().call("NPC_Attention"));
  EXPECT_EQ(manager->theifStates, TheifStates::Attention);
  frames(1);
  EXPECT_TRUE(frames_until([&] { return manager->onRadar; }, 2.0)) << "he looks back at the buttons";
}

// AnimationModifier on a character of its own.
TEST(AnimationModifierTest, RandomSpeedIgnoresTheSceneAndAStartDelayHoldsTheAnimatorOff) {
  struct Case {
    bool bank_robbery;
    bool on_start_delay;
    float delay;
  };
  // In order: a random speed, a delay of 0 s, a delay of 0.5 s, and a delay that is set but not
  // switched on and so must be ignored.
  for (const Case c : {Case{true, false, 0.0f}, Case{false, true, 0.0f}, Case{false, true, 0.5f}, Case{false, false, 0.5f}}) {
    SCOPED_TRACE(testing::Message() << "random " << c.bank_robbery << ", delayed " << c.on_start_delay << " by " << c.delay);
    // Declared before the engine, so it is destroyed after it and outlives whatever the engine
    // logs while shutting down.
    testing_support::LogCapture quiet;
    engine::Engine game;
    engine::GameObject& person = game.create("Character");
    auto& animator = person.add<engine::Animator>();
    auto& modifier = person.add<AnimationModifier>();
    // Lies outside 0.05 to 0.8, so a speed within that range proves that the random draw replaced
    // this value.
    modifier.m_MySliderValue = 1.5f;
    modifier.BankRobbery = c.bank_robbery;
    modifier.OnStartDelay = c.on_start_delay;
    modifier.delay = c.delay;
    game.step(1.0f / 60.0f);  // the modifier starts
    // Read after the step that starts the modifier, so the delay is measured from its start and
    // not from the engine's.
    const double started = game.time();
    if (c.bank_robbery) {
      EXPECT_GE(animator.speed, 0.05f);
      EXPECT_LE(animator.speed, 0.8f);
    } else {
      EXPECT_FLOAT_EQ(animator.speed, 1.5f);
    }
    // Holds for a delay of 0 s too: the animator is off after the starting step and comes on with
    // a later one.
    EXPECT_EQ(animator.enabled(), !c.on_start_delay);
    if (!c.on_start_delay) continue;
    while (!animator.enabled() && game.time() < started + 2.0) game.step(1.0f / 60.0f);
    // The loop above gives up after 2 s, so an animator that stays off fails here instead of
    // hanging the test.
    EXPECT_TRUE(animator.enabled());
    // Switched on by the first frame the delay has passed (the next one for 0 s).
    EXPECT_GE(game.time() - started + 1e-6, std::max(static_cast<double>(c.delay), 1.0 / 60.0));
    // With the lower bound this leaves a narrow window. For 0 s it is 1/60 to 1.5/60, exactly one
    // frame; for 0.5 s it is 0.5 to 0.525, the 30th or 31st frame. The 1e-6 keeps rounding in the
    // summed time from rejecting the 30th.
    EXPECT_LT(game.time() - started, c.delay + 1.5 / 60.0);
  }
}

// Upright the counter runs on towards the player down to the screen's
// bottom edge, where the narrow screen looked down onto bare floor;
// sideways the counter stands as built.
TEST_F(BankRobbery, UprightTheCounterRunsOnToTheScreensBottom) {
  testing_support::expect_counter_runs_to_the_bottom_upright(game, "Counter", 1.0f);
}

}  // namespace
