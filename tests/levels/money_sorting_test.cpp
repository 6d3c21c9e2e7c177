// The banknote sorting level, played through the pointer on its real scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include <glm/gtx/quaternion.hpp>

#include "app/autoplay.h"
#include "levels/cash/money_sorting.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/particles.h"
#include "platform/render/mesh_renderer.h"
#include "scenes/money_sorting_scene.h"
#include "support/level_fixture.h"
#include "table_view.h"

namespace {

// Loads the level but lays no notes, so a test can look at the scene as it stands before play;
// tests that need notes call start_play() first. The helpers turn world points into screen points
// and feed them to the pointer, so picks and drops go through the level's own input handling.
class MoneySorting : public testing_support::LevelTest {
 protected:
  void SetUp() override {
    manager = load_level<MoneySorting_GameManager>(scenes::kMoneySortingScene);
    ASSERT_NE(manager, nullptr);
  }
  // Trays can carry a SortItem too, so having a SortingSpot is what rules an object out. The list
  // is built afresh on each call and holds plain pointers: after frames in which a note may be
  // taken, call it again or watch the note through an engine::Ref.
  std::vector<engine::GameObject*> notes() {
    std::vector<engine::GameObject*> out;
    for (SortItem* item : game.find_all<SortItem>()) {
      if (!item->game_object().get<SortingSpot>()) out.push_back(&item->game_object());
    }
    return out;
  }
  engine::GameObject& zone(const std::string& colour) { return *game.find("Zone" + colour); }
  // Press on a note, carry it in small steps to hang over a world point, release.
  void carry(engine::GameObject& note, glm::vec3 over) {
    // The press is aimed at the note where it lies, but the release at a point raised to the held
    // height. Under a perspective camera the two heights project to different pixels, so aiming at
    // the target's own height would leave the carried note beside it. The height passed in is
    // overwritten, so callers need only get x and z right.
    const glm::vec2 from = screen(note.transform().position());
    over.y = MoneySorting_GameManager::kHeldHeight;
    drag(line(from, screen(over), 40));
  }
  // Calls InitGame directly instead of tapping the start control;
  // TheStartAndNextControlsAnswerATap covers the tap.
  void start_play() {
    manager->InitGame();
    frames(1);
  }

  // A plain pointer into the loaded scene. It must not be used once NEXT has replaced the level,
  // as the old level object is destroyed then.
  MoneySorting_GameManager* manager = nullptr;
};

TEST_F(MoneySorting, LevelStartsWithAnimatorsOffAndTheHudFromTheStore) {
  EXPECT_FALSE(manager->BreifCase->enabled());
  EXPECT_FALSE(manager->Basket->enabled());
  EXPECT_EQ(manager->drops_needed(), 9);
  EXPECT_EQ(manager->moneyUI->text, "0");
  EXPECT_EQ(manager->dayUI->text, "DAY 1");
  EXPECT_TRUE(notes().empty());
  EXPECT_FALSE(manager->NextLevel->active_self());
}

TEST_F(MoneySorting, InitGameLaysOneNoteOnEveryGridPositionInRandomColours) {
  start_play();
  auto laid = notes();
  // Fatal on purpose: the loop below uses an index into the notes to read gridPositions, which
  // must not run past its end. It also relies on notes() returning them in grid order.
  ASSERT_EQ(laid.size(), manager->gridPositions.size());
  std::set<std::string> colours;
  for (size_t i = 0; i < laid.size(); ++i) {
    const glm::vec3 at = manager->gridPositions[i]->position();
    EXPECT_LT(glm::distance(laid[i]->transform().position(), at), 1e-4f) << i;
    colours.insert(laid[i]->get<SortItem>()->currentType);
    EXPECT_TRUE(laid[i]->get<engine::Rigidbody>()->is_kinematic);
  }
  for (const auto& c : colours) EXPECT_TRUE(c == "Yellow" || c == "Blue" || c == "Green") << c;
  // If the three colours are equally likely, nine draws come out all alike in 3 of 19683 cases, so
  // a single colour here points to a broken draw rather than to bad luck.
  EXPECT_GT(colours.size(), 1u) << "nine draws from three colours";
  EXPECT_TRUE(manager->BreifCase->enabled());
  EXPECT_TRUE(manager->Basket->enabled());
}

// Colour is not the only cue: every tray names the value printed on the
// notes it takes, as well as its colour.
TEST_F(MoneySorting, EveryTrayNamesTheValueOfTheNotesItTakes) {
  start_play();
  std::set<std::string> named;
  for (engine::GameObject* note : notes()) {
    const SortItem& item = *note->get<SortItem>();
    const std::string& colour = item.currentType;
    const auto* label = game.find("Tray" + colour)->transform().find_child("Label")->game_object().get<engine::TextMesh>();
    EXPECT_NE(label->text.find(colour), std::string::npos) << label->text;
    EXPECT_NE(label->text.find(item.valueLabel), std::string::npos) << label->text << " takes " << item.valueLabel;
    named.insert(colour);
  }
  // Without this the test would pass on an empty table, since the loop would check nothing. Only
  // the trays of colours that were drawn get looked at.
  EXPECT_GT(named.size(), 1u);
}

TEST_F(MoneySorting, AHeldNoteFollowsThePointerAtHandHeightAndFallsWhenReleased) {
  start_play();
  engine::GameObject& note = *notes()[0];
  const glm::vec2 from = screen(note.transform().position());
  game.pointer().push_down(from);
  frames(1);
  EXPECT_EQ(manager->hitObj.get(), &note);
  EXPECT_FLOAT_EQ(note.transform().position().y, MoneySorting_GameManager::kHeldHeight) << "pick and first drag step on the press frame";
  for (int i = 1; i <= 10; ++i) {
    // Each move is measured from the press point, not from the last move: step 1 is 8 pixels to
    // the right, step 10 is 80.
    game.pointer().push_move(from + glm::vec2(8.0f * static_cast<float>(i), 0.0f));
    frames(1);
    EXPECT_FLOAT_EQ(note.transform().position().y, MoneySorting_GameManager::kHeldHeight);
  }
  const glm::vec3 held = note.transform().position();
  EXPECT_GT(held.x, manager->gridPositions[0]->position().x + 0.2f) << "moved with the pointer";

  // A jump to the table's far corner: the note is there on the next frame.
  const glm::vec2 far = screen({-3.4f, MoneySorting_GameManager::kHeldHeight, 3.4f});
  // The whole way is covered by a single move event, so a note that eased towards the pointer over
  // several frames would fail the checks after the next frame.
  game.pointer().push_move(far);
  frames(1);
  EXPECT_GT(glm::distance(note.transform().position(), held), 2.0f);
  EXPECT_LT(glm::distance(screen(note.transform().position()), far), 1.0f);
  // Sending the pointer back to the pixel of the earlier position shows that the held place
  // depends on the pointer alone. Any drift gathered on the way would show up as a distance above
  // 1e-3.
  const glm::vec2 back = screen(held);
  game.pointer().push_move(back);
  frames(1);
  EXPECT_LT(glm::distance(note.transform().position(), held), 1e-3f) << "and back";

  game.pointer().push_up(back);
  frames(1);
  EXPECT_EQ(manager->hitObj.get(), nullptr);
  EXPECT_EQ(manager->index, 1);
  EXPECT_FALSE(note.get<engine::Rigidbody>()->is_kinematic);
  frames(60);
  EXPECT_LT(note.transform().position().y, 1.2f) << "fell back onto the table";
  EXPECT_GT(note.transform().position().y, 0.99f) << "and did not go through it";
}

TEST_F(MoneySorting, ANoteOnItsOwnTrayVanishesWithTheEffectAndAWrongOneStays) {
  start_play();
  engine::GameObject* right = nullptr;
  engine::GameObject* wrong = nullptr;
  // Takes the first blue note and the first of another colour. Once right is set, later blue notes
  // reach the else branch too, and the colour test there keeps them from being taken as wrong.
  for (engine::GameObject* n : notes()) {
    if (!right && n->get<SortItem>()->currentType == "Blue") right = n;
    else if (!wrong && n->get<SortItem>()->currentType != "Blue") wrong = n;
  }
  ASSERT_TRUE(right && wrong) << "seed 1 lays out blue and other notes";
  // The plain pointer to the right note dangles once its tray has taken it, so whether a note
  // still exists is asked only through these references.
  engine::Ref<engine::GameObject> right_ref = right, wrong_ref = wrong;
  engine::GameObject& fx = *zone("Blue").get<SortingSpot>()->collecingVFX;
  EXPECT_FALSE(fx.active_self());

  carry(*right, zone("Blue").transform().position());
  frames(40);
  EXPECT_FALSE(right_ref.alive());
  EXPECT_TRUE(fx.active_self());

  // Read before the carry, because this is the place the note has to slide back to later.
  const glm::vec3 laid_out = wrong->transform().position();
  carry(*wrong, zone("Blue").transform().position());
  // The two waits of 60 frames sample two stages: after the first the note still lies in the wrong
  // tray, after the second it is back on its grid place. A change to how long it lies or slides
  // has to keep both samples inside their stage.
  frames(60);
  ASSERT_TRUE(wrong_ref.alive()) << "a different colour is not taken";
  // Only x and z are compared, so the height at which the note comes to rest plays no part.
  const glm::vec2 tray(zone("Blue").transform().position().x, zone("Blue").transform().position().z);
  const glm::vec3 rest = wrong_ref->transform().position();
  EXPECT_LT(glm::distance(glm::vec2(rest.x, rest.z), tray), 0.8f) << "it lies in the tray a moment, shaking";
  EXPECT_EQ(manager->index, 2) << "both releases count as drops";
  frames(60);
  ASSERT_TRUE(wrong_ref.alive()) << "it passes over every tray on its way";
  const glm::vec3 back = wrong_ref->transform().position();
  EXPECT_LT(glm::distance(back, laid_out), 0.01f) << "then slides back to where it was laid out: not sorted";
  EXPECT_TRUE(wrong_ref->get<engine::Rigidbody>()->is_kinematic) << "lying still again until picked";
  // It can be picked and sorted from there like any other note.
  const long long before = manager->index;
  carry(*wrong_ref, zone(wrong_ref->get<SortItem>()->currentType).transform().position());
  frames(40);
  EXPECT_FALSE(wrong_ref.alive());
  EXPECT_EQ(manager->index, before + 1);

  // The second note went to a tray of another colour, so it did not start the blue effect again,
  // and the time still runs from the first accepted note.
  frames(120);
  EXPECT_FALSE(fx.active_self()) << "the effect hides 2 s after the accepted note";
}

TEST_F(MoneySorting, APressOnNothingHoldsNothingAndItsReleaseCountsNothing) {
  start_play();
  game.pointer().push_down({10, 1070});
  frames(1);
  EXPECT_FALSE(manager->hitObj);
  game.pointer().push_up({10, 1070});
  frames(1);
  EXPECT_EQ(manager->index, 0);
}

TEST_F(MoneySorting, AHeldNoteDestroyedBeforeReleaseIsNotCounted) {
  start_play();
  engine::GameObject& note = *notes()[0];
  game.pointer().push_down(screen(note.transform().position()));
  frames(1);
  ASSERT_TRUE(manager->hitObj);
  // The note goes away while the manager still holds it, so the release that follows has nothing
  // to drop and must not raise index. The local reference is dead from here on; notes() is asked
  // again for the next pick.
  game.destroy(note);
  frames(1);
  game.pointer().push_up({960, 540});
  frames(1);
  EXPECT_EQ(manager->index, 0);
  // The next press can pick another note.
  engine::GameObject& other = *notes()[0];
  game.pointer().push_down(screen(other.transform().position()));
  frames(1);
  EXPECT_EQ(manager->hitObj.get(), &other);
}

TEST_F(MoneySorting, AfterAsManyDropsAsNotesTheRewardIsStoredOnce) {
  start_play();
  // Forgets earlier log lines, so the count of saved-money lines at the end covers this test's
  // drops only.
  log.reset();
  // Drop every note where it lies, picking the wrong-coloured ones up again.
  for (int drop = 0; drop < 9; ++drop) {
    // The modulus keeps the index in range should the list get shorter: with nine notes drop 8
    // takes note 8, with eight left it would take note 0. It needs at least one note on the table,
    // which holds because the notes are put down close to where they lay.
    engine::GameObject& note = *notes()[static_cast<size_t>(drop) % notes().size()];
    carry(note, note.transform().position() + glm::vec3(0.1f, 0, 0));
    frames(5);
  }
  // The level ends on the number of releases, not on the number of notes sorted; notes are still
  // on the table here, and one of them is dropped again below.
  EXPECT_EQ(manager->index, 9);
  EXPECT_TRUE(manager->level_finished());
  EXPECT_TRUE(manager->conffetiFX->active_self());
  EXPECT_FALSE(manager->NextLevel->active_self());
  frames(95);
  EXPECT_TRUE(manager->NextLevel->active_self());
  EXPECT_EQ(game.store().get_int("money"), 30);
  EXPECT_EQ(game.store().get_int("day"), 2);
  frames(120);
  EXPECT_EQ(manager->moneyUI->text, "30");
  // Further drops change nothing.
  engine::GameObject& again = *notes()[0];
  carry(again, again.transform().position());
  frames(200);
  EXPECT_EQ(game.store().get_int("money"), 30);
  // The stored sum would show a second payment as 60, but not the same values being saved twice.
  // Counting the log line catches that as well.
  EXPECT_EQ(count_lines(engine::LogLevel::Info, "Saved money : 30 and At Day : 2"), 1);
}

// Every move shows, sounds and (on a phone) buzzes.
class MoneySortingFeedback : public MoneySorting {
 protected:
  // The cues are cleared last, so whatever sounded while the level loaded and started does not
  // enter a test's counts.
  void SetUp() override {
    MoneySorting::SetUp();
    start_play();
    audio().clear();
  }
  engine::HeadlessAudioDevice& audio() { return *game.audio().headless(); }
  int played(engine::Cue cue) {
    const auto cues = audio().cues();
    return static_cast<int>(std::count(cues.begin(), cues.end(), cue));
  }
  // With same true this finds the first note of the colour, with same false the first of any
  // other: for ("Blue", false) a green note gives false == false and is returned. The result is
  // null when no note fits, so callers check it first.
  engine::GameObject* note_of(const std::string& colour, bool same) {
    for (engine::GameObject* n : notes()) {
      if ((n->get<SortItem>()->currentType == colour) == same) return n;
    }
    return nullptr;
  }
  MoveFeedback& feedback() { return *manager->feedback; }
};

TEST_F(MoneySortingFeedback, ARightDropChimesBurstsAndFloatsItsValueUp) {
  engine::GameObject* note = note_of("Blue", true);
  ASSERT_NE(note, nullptr);
  carry(*note, zone("Blue").transform().position());
  EXPECT_EQ(played(engine::Cue::Pick), 1);
  frames(20);
  EXPECT_EQ(feedback().corrects(), 1);
  EXPECT_EQ(played(engine::Cue::Correct), 1);
  EXPECT_EQ(played(engine::Cue::Wrong), 0);
  EXPECT_EQ(played(engine::Cue::Drop), 0) << "a sorted note never lands";
  // Fatal, because the next line reads the second entry. The order is that of play: the pick at 0,
  // the judged drop at 1.
  ASSERT_EQ(audio().buzzes().size(), 2u) << "a phone buzzes on the pick and on the right drop";
  EXPECT_EQ(audio().buzzes()[1].cue, engine::Cue::Correct);
  engine::GameObject* burst = game.find("CorrectBurst");
  ASSERT_NE(burst, nullptr);
  EXPECT_GT(burst->get<engine::ParticleSystem>()->particle_count(), 0);
  engine::GameObject* value = game.find("FloatingValue");
  ASSERT_NE(value, nullptr);
  EXPECT_EQ(value->transform().find_child("Label")->game_object().get<engine::TextMesh>()->text, "$20") << "the note's face value, no plus: no money is earned by it";
  const float y = value->transform().position().y;
  frames(20);
  EXPECT_GT(value->transform().position().y, y + 0.1f) << "the value floats up";
  frames(60);
  EXPECT_EQ(game.find("FloatingValue"), nullptr) << "and is gone after a second";
  EXPECT_EQ(game.find("CorrectBurst"), nullptr);
}

TEST_F(MoneySortingFeedback, AWrongDropBuzzesShakesAndFlashesRedThenLooksAsBefore) {
  engine::GameObject* note = note_of("Blue", false);
  ASSERT_NE(note, nullptr);
  engine::Ref<engine::GameObject> ref = note;
  auto* body_material = note->get<engine::MeshRenderer>()->material.get();
  const glm::vec4 colour = body_material->color();
  carry(*note, zone("Blue").transform().position());
  float reddest = 0.0f, turned = 0.0f;
  glm::quat rest{1, 0, 0, 0};
  for (int f = 0; f < 90; ++f) {
    frames(1);
    const glm::vec4 now = body_material->color();
    // Measures how far red has pulled ahead of green compared with the note's own colour. Going
    // from (0.2, 0.4) to (0.6, 0.3), for instance, moves the difference from -0.2 to 0.3, a gain
    // of 0.5, while brightening both alike gains nothing.
    reddest = std::max(reddest, (now.r - now.g) - (colour.r - colour.g));
    // The turn on the first frame after release is the baseline; the shake is the largest angle
    // away from it over the 90 frames.
    if (f == 0) rest = note->transform().rotation();
    turned = std::max(turned, glm::degrees(glm::angle(note->transform().rotation() * glm::inverse(rest))));
  }
  ASSERT_TRUE(ref.alive());
  EXPECT_EQ(feedback().wrongs(), 1);
  EXPECT_EQ(played(engine::Cue::Wrong), 1);
  EXPECT_EQ(played(engine::Cue::Correct), 0);
  // The landing is heard as a Drop cue, checked below, yet adds no third buzz.
  ASSERT_EQ(audio().buzzes().size(), 2u) << "pick, then the wrong drop's double buzz";
  EXPECT_EQ(audio().buzzes()[1].cue, engine::Cue::Wrong);
  EXPECT_GT(reddest, 0.2f) << "flashed red";
  EXPECT_GT(turned, 4.0f) << "shook";
  EXPECT_EQ(body_material->color(), colour) << "its own colour again";
  EXPECT_EQ(played(engine::Cue::Drop), 1) << "and it landed in the tray with a thud";

  // Wrong again while still flashing: the colour it comes back to is its own.
  carry(*note, zone("Blue").transform().position() + glm::vec3(0.3f, 0, 0));
  frames(4);
  carry(*note, zone("Blue").transform().position() - glm::vec3(0.3f, 0, 0));
  frames(120);
  // Compared exactly: if the colour to restore were read from a material already tinted by a
  // flash, the note would keep some of the red for good.
  EXPECT_EQ(body_material->color(), colour);
  // One wrong drop was counted before, so reaching two proves that at least one of the two later
  // drops was judged wrong.
  EXPECT_GE(feedback().wrongs(), 2);
}

TEST_F(MoneySortingFeedback, ANoteLetGoOnTheTableOrPastItsEdgeThudsOnceWhereItLands) {
  engine::GameObject& note = *notes()[4];
  carry(note, note.transform().position() + glm::vec3(0.2f, 0, 0));
  frames(60);
  EXPECT_EQ(played(engine::Cue::Drop), 1);
  EXPECT_EQ(feedback().thuds(), 1);
  EXPECT_NE(game.find("ThudDust"), nullptr);
  frames(120);
  EXPECT_EQ(played(engine::Cue::Drop), 1) << "once";

  // Past the table's edge: to the bottom left corner of a phone held
  // upright, where the top runs on drawn only. The note waits at the real
  // edge and lands on the table, in reach, not on the floor under the run.
  game.set_screen_size({390, 844});
  const glm::vec2 corner{8.0f, static_cast<float>(game.screen_size().y) - 8.0f};
  const engine::Ray ray = engine::Camera::main(game)->screen_point_to_ray(corner);
  // Solves origin.y + t * direction.y = held height for t. From a height of 9 with direction.y at
  // -0.5, a plane at 2 is met at t = (2 - 9) / -0.5 = 14.
  const glm::vec3 off = ray.at((MoneySorting_GameManager::kHeldHeight - ray.origin.y) / ray.direction.y);
  // Checks the premise: if the corner looked onto the table, the landing checks below would pass
  // without the edge ever coming into play.
  ASSERT_TRUE(off.x < -4.3f || off.z < -1.9f) << "off the table: " << off.x << ", " << off.z;
  drag(line(screen(note.transform().position()), corner, 20));
  frames(120);
  EXPECT_EQ(feedback().thuds(), 2);
  const glm::vec3 landed = note.transform().position();
  EXPECT_GT(landed.y, 0.99f) << "it lies on the table";
  EXPECT_LT(landed.y, 1.2f);
  // The margins hold the note's middle inside the edge: x may not go below -4.3 + 0.6 = -3.7, nor
  // z below -1.9 + 0.3 = -1.6.
  EXPECT_GE(landed.x, -4.3f + 0.6f) << "whole on the table";
  EXPECT_GE(landed.z, -1.9f + 0.3f) << "whole on the table";

  // Picked up again before it lands: no thud for that fall.
  engine::GameObject& other = *notes()[0];
  const glm::vec2 at = screen(other.transform().position());
  game.pointer().push_down(at);
  frames(1);
  // Let go for a single frame, the note has hardly fallen and is still under the same pixel, so
  // the second press catches it in the air.
  game.pointer().push_up(at);
  frames(1);
  game.pointer().push_down(at);
  frames(1);
  EXPECT_EQ(manager->hitObj.get(), &other);
  frames(60);
  EXPECT_EQ(feedback().thuds(), 2) << "held, not landed";
}

// Upright, under a camera tilted up until the table's top runs up to the
// horizon (the scene's own looks down more steeply): a note carried up there
// waits at the table's far edge, and let go it lands on the table.
TEST_F(MoneySorting, ANoteCarriedTowardsTheHorizonWaitsAtTheTablesFarEdge) {
  game.set_screen_size({390, 844});
  // The tilt has to be set before any point is projected, since the row search and the drag both
  // go through this camera.
  engine::Camera::main(game)->game_object().transform().set_local_euler({62, 0, 0});
  start_play();
  engine::GameObject& note = *notes()[0];
  // The highest screen row whose ray still meets the held-height plane.
  const engine::Camera& camera = *engine::Camera::main(game);
  float y = 0.0f;
  // Walks down from the top row until a ray points below level. Rays at or above the horizon never
  // meet the lower plane in front of the camera, and the small threshold keeps the division
  // further down away from zero.
  for (; y < 844.0f; y += 1.0f) {
    const engine::Ray ray = camera.screen_point_to_ray({195.0f, y});
    if (ray.direction.y < -1e-4f) break;
  }
  const engine::Ray far = camera.screen_point_to_ray({195.0f, y + 1.0f});
  const float along = (MoneySorting_GameManager::kHeldHeight - far.origin.y) / far.direction.y;
  ASSERT_GT(far.at(along).z, 20.5f) << "the plane is met far beyond the table there";

  drag(line(screen(note.transform().position()), {195.0f, y + 1.0f}, 12));
  const glm::vec3 let_go = note.transform().position();
  // The pointer's own point on the plane lies beyond z = 20.5, so a note found between 3.0 and 3.7
  // was held back at the edge and did not just stop short.
  EXPECT_LE(let_go.z, 4.3f - 0.6f) << "held over the table";
  EXPECT_GT(let_go.z, 3.0f) << "as far as the table goes";
  frames(180);
  EXPECT_GT(note.transform().position().y, 0.99f) << "it landed on the table";
  EXPECT_LT(note.transform().position().y, 1.2f);
  EXPECT_EQ(manager->index, 1);
}

// Upright the narrow screen sees far past the table's ends: the top runs on
// there, so every point of the screen looks onto it; sideways the table
// stands as built, the room beyond its far edge.
TEST_F(MoneySorting, UprightTheTableFillsTheScreenAndSidewaysItStandsAsBuilt) {
  // The points are the four corners of an 844 by 390 screen, each one pixel in: 844 - 1 = 843 and
  // 390 - 1 = 389.
  testing_support::expect_table_fills_upright(game, {{1, 1}, {843, 1}, {1, 389}, {843, 389}});
}

TEST_F(MoneySortingFeedback, TheCounterShowsTheDropsLeft) {
  EXPECT_EQ(text_of("DropsLeft"), "DROPS LEFT: 9") << "it counts releases, not notes still on the table";
  engine::GameObject& note = *notes()[0];
  carry(note, note.transform().position());
  frames(1);
  EXPECT_EQ(text_of("DropsLeft"), "DROPS LEFT: 8");
  // Starts at 1 because the first drop is already made; eight more bring the counter from 8 to 0.
  for (int drop = 1; drop < 9; ++drop) {
    engine::GameObject& n = *notes().front();
    carry(n, n.transform().position());
    frames(2);
  }
  EXPECT_EQ(text_of("DropsLeft"), "DROPS LEFT: 0");
}

// The level played through the pointer on screens of every shape a player
// holds: landscape phones and windows, square, and a phone held upright.
struct Shape {
  // Becomes the end of the test's name, so it must be unique in the list and hold only letters,
  // digits and underscores, as GoogleTest demands.
  const char* name;
  glm::ivec2 size;
};

// WithParamInterface adds the parameter without a second testing::Test base, which the level
// fixture already brings.
class MoneySortingOnScreen : public MoneySorting, public ::testing::WithParamInterface<Shape> {
 protected:
  void SetUp() override {
    // Set before the base loads the scene, so the level meets the shape under test from its start.
    game.set_screen_size(GetParam().size);
    MoneySorting::SetUp();
  }
  // The tray a note belongs in.
  engine::GameObject& own_zone(const engine::GameObject& note) { return zone(note.get<SortItem>()->currentType); }
  glm::vec2 over(const engine::GameObject& zone_object) {
    glm::vec3 p = zone_object.transform().position();
    p.y = MoneySorting_GameManager::kHeldHeight;
    return screen(p);
  }
  // Where the held note shows, against where the finger is.
  float off_finger(const engine::GameObject& note) {
    return glm::distance(screen(note.transform().position()), game.pointer().position());
  }
};

TEST_P(MoneySortingOnScreen, TheHeldNoteStaysUnderTheFingerThroughASlowDrag) {
  start_play();
  // notes() is called once for the whole loop, so notes leaving the table do not disturb the
  // iteration, and each pointer is used only before its own note is taken.
  for (engine::GameObject* note : notes()) {
    engine::Ref<engine::GameObject> ref = note;
    const auto path = line(screen(note->transform().position()), over(own_zone(*note)), 24);
    game.pointer().push_down(path.front());
    frames(1);
    ASSERT_EQ(manager->hitObj.get(), note) << "the press picks the note under it";
    for (size_t i = 1; i < path.size(); ++i) {
      game.pointer().push_move(path[i]);
      frames(1);
      ASSERT_LT(off_finger(*note), 1.0f) << "step " << i;
    }
    game.pointer().push_up(path.back());
    frames(30);
    EXPECT_FALSE(ref.alive()) << "taken by its own tray";
  }
  EXPECT_EQ(manager->index, 9);
  EXPECT_TRUE(manager->level_finished());
}

TEST_P(MoneySortingOnScreen, AFlickOfThreeMovesCarriesTheNoteAcrossTheTable) {
  start_play();
  // The notes of the back row, farthest from the trays.
  const auto laid = notes();
  ASSERT_EQ(laid.size(), 9u);
  for (size_t i = 6; i < 9; ++i) {
    engine::Ref<engine::GameObject> note = laid[i];
    // With only three moves the note has to be over the tray on the release itself; one that
    // lagged behind the pointer would be let go short of it.
    drag(line(screen(note->transform().position()), over(own_zone(*note)), 3));
    // Released over its tray, not short of it: it falls straight in.
    frames(30);
    EXPECT_FALSE(note.alive()) << "note " << i << " reached its tray";
  }
  EXPECT_EQ(manager->index, 3);
}

TEST_P(MoneySortingOnScreen, TheStartAndNextControlsAnswerATap) {
  engine::GameObject* start = game.find("InitGame");
  ASSERT_NE(start, nullptr);
  tap(screen(*start));
  frames(1);
  ASSERT_EQ(notes().size(), 9u) << "START lays out the notes";
  for (int drop = 0; drop < 9; ++drop) {
    // Each note goes to its own tray and is gone after the wait, so the front of a fresh list is
    // the next one. At the ninth drop one note is left, so the list is not empty here.
    engine::GameObject& note = *notes().front();
    drag(line(screen(note.transform().position()), over(own_zone(note)), 6));
    frames(30);
  }
  frames(120);
  ASSERT_TRUE(manager->NextLevel->active_self());
  // Taken before the tap, because manager itself cannot be asked once the level is gone.
  engine::Ref<engine::GameObject> level = manager->game_object();
  tap(screen(*game.find("Get_EndLevel_Reward_Then_Transport")));
  frames(2);
  EXPECT_FALSE(level.alive()) << "NEXT moves on to a fresh level";
  EXPECT_EQ(game.store().get_int("money"), 30);
}

TEST_P(MoneySortingOnScreen, NotesAreWideEnoughToTouchAndClearOfTheHud) {
  start_play();
  const glm::vec4 rect = engine::Camera::main(game)->play_rect(game.screen_size());
  for (engine::GameObject* note : notes()) {
    // The note's width across the screen, edge to edge through its middle.
    const engine::Transform& t = note->transform();
    // The points are in the note's own space, where it spans -0.5 to 0.5, so its scale and turn
    // are included in the width measured in pixels.
    const float width = glm::distance(screen(t.transform_point({-0.5f, 0.5f, 0})), screen(t.transform_point({0.5f, 0.5f, 0})));
    EXPECT_GE(width, 44.0f) << note->name;
    for (glm::vec3 corner : {glm::vec3(-0.5f, 0.5f, -0.5f), glm::vec3(0.5f, 0.5f, -0.5f), glm::vec3(-0.5f, 0.5f, 0.5f),
                             glm::vec3(0.5f, 0.5f, 0.5f)}) {
      const glm::vec2 at = screen(t.transform_point(corner));
      EXPECT_TRUE(at.x >= rect.x && at.y >= rect.y && at.x <= rect.x + rect.z && at.y <= rect.y + rect.w)
          << note->name << " at " << at.x << "," << at.y << " leaves the play rect under the heads-up display";
    }
  }
}

// Four tests over six shapes make 24 runs.
INSTANTIATE_TEST_SUITE_P(Shapes, MoneySortingOnScreen,
                         ::testing::Values(Shape{"Wide16x9", {1280, 720}}, Shape{"Phone844x390", {844, 390}},
                                           Shape{"Window900x700", {900, 700}}, Shape{"Classic4x3", {1024, 768}},
                                           Shape{"Square", {800, 800}}, Shape{"Upright390x844", {390, 844}}),
                         [](const ::testing::TestParamInfo<Shape>& shape) { return std::string(shape.param.name); });

using MoneySortingEdges = testing_support::LevelTest;

TEST_F(MoneySortingEdges, AnEmptyGridCompletesOnTheFirstFrame) {
  game.load_scene_now(scenes::kMoneySortingScene);
  auto* manager = game.find_first<MoneySorting_GameManager>();
  // No frame has been stepped since the scene was loaded, so the manager meets an empty grid on
  // its first one: no drops needed, none made, level finished.
  manager->gridPositions.clear();
  game.step(kDt);
  EXPECT_TRUE(manager->level_finished());
  EXPECT_TRUE(manager->conffetiFX->active_self());
}

using MoneySortingAutoplay = testing_support::LevelTest;

TEST_F(MoneySortingAutoplay, TheBotsPlayEveryLevelFromBootAndEachRewardIsStoredOnce) {
  game.load_scene_now(0);
  bankday::Autoplay bot(game);
  // Caps the run at 60 * 1200 = 72000 steps, so a bot that gets stuck ends in the failed check
  // below instead of looping for ever.
  int played = 0;
  while (bot.tick() && played++ < 60 * 1200) game.step(kDt);
  EXPECT_TRUE(bot.succeeded()) << bot.failure();
  EXPECT_EQ(count_lines(engine::LogLevel::Info, "Saved money : 30 and At Day : 2"), 1) << "sorting, the first level, paid";
  EXPECT_GE(game.store().get_int("day"), 2);
  // Play starts on day 1 with no money, and each reward adds 30 and a day, so day 4 must go with
  // 30 * 3 = 90. A reward paid twice or left out breaks the match.
  EXPECT_EQ(game.store().get_int("money"), 30 * (game.store().get_int("day") - 1));
  // One is taken off the scene count because the boot scene is in the list but is not a level.
  EXPECT_EQ(count_lines(engine::LogLevel::Info,
                        "Autoplay: every level played (" + std::to_string(game.scene_count() - 1) + ")"),
            1);
}

}  // namespace
