// The phone pattern hack, played through the pointer on its real scene: the
// kept run of dots, connecting them in any order, the line and the ghost
// finger, and the unlocked end where the level stops.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "app/game_setup.h"
#include "levels/security/pattern_view.h"
#include "frame/reward.h"
#include "levels/security/sms_hack.h"
#include "platform/audio/audio.h"
#include "platform/core/engine.h"
#include "platform/ui/rect_transform.h"
#include "scenes/sms_hack_scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "scenes/kit.h"
#include "support/level_fixture.h"

namespace {

// Gives each test a freshly loaded scene and raw pointers to its manager and its PatternConnect,
// from which the outcome is read after the pointer has been driven. kept() supplies the dots this
// load left standing, so the tests hold for whichever run was drawn. A test that loads the scene
// again must fetch the pointers it goes on using, because the old objects go with their scene.
class SmsHack : public testing_support::LevelTest {
 protected:
  void SetUp() override {
    manager = load_level<SmsHack_LevelManager>(scenes::kSmsHackScene);
    ASSERT_NE(manager, nullptr);
    frames(1);  // the removed dots are gone
    connect = game.find_first<PatternConnect>();
    ASSERT_NE(connect, nullptr);
  }
  // The kept dots, in list order.
  std::vector<engine::GameObject*> kept() const {
    // A removed dot keeps its entry in Pattern as a dead handle, so the list's size says nothing
    // about how many dots remain; only testing each handle does.
    std::vector<engine::GameObject*> out;
    for (const auto& dot : manager->Pattern) {
      if (dot) out.push_back(dot.get());
    }
    return out;
  }
  glm::vec2 centre(const engine::GameObject& dot) const { return engine::ui_screen_rect(dot).center(); }
  // One finger down on the first dot, sliding through the others in turn.
  void slide(const std::vector<engine::GameObject*>& dots, int steps_between = 10) {
    // Needs at least one dot, as front() of an empty list is undefined. A single dot gives a drag
    // of one point.
    std::vector<glm::vec2> points{centre(*dots.front())};
    for (size_t i = 1; i < dots.size(); ++i) {
      auto more = line(centre(*dots[i - 1]), centre(*dots[i]), steps_between);
      // Each leg starts on the point where the one before it ended, so its first point is skipped;
      // otherwise every dot between two legs would be fed twice.
      points.insert(points.end(), more.begin() + 1, more.end());
    }
    drag(points);
  }
  int beads_shown() const {
    int n = 0;
    // Counts each bead by its own switch, a bool added as 0 or 1, whatever the state of its
    // parents.
    for (engine::Transform* bead : game.find("Lines")->transform().children()) n += bead->game_object().active_self();
    return n;
  }

  SmsHack_LevelManager* manager = nullptr;
  PatternConnect* connect = nullptr;
};

TEST(SmsHackRuns, OverManySeedsEveryRunKeepsLPlusOneConsecutiveDots) {
  testing_support::LogCapture quiet;
  std::set<int> lengths, firsts;
  for (uint64_t seed = 1; seed <= 300; ++seed) {
    engine::EngineConfig config;
    // The seed has to be in the config before the engine is built from it, so every pass makes its
    // own engine instead of using the fixture's.
    config.seed = seed;
    engine::Engine game(std::move(config));
    bankday::setup_game(game);
    ASSERT_TRUE(game.load_scene_now(scenes::kSmsHackScene));
    game.step(1.0f / 60.0f);
    game.step(1.0f / 60.0f);
    const auto* m = game.find_first<SmsHack_LevelManager>();
    ASSERT_NE(m, nullptr);
    const int L = m->requiredCount;
    ASSERT_GE(L, 4) << "seed " << seed;
    ASSERT_LE(L, 6) << "seed " << seed;
    // The end index is inclusive, which is why L + 1 dots stay: with a start of 2 and L = 4 the
    // end is 6, and dots 2, 3, 4, 5 and 6 are kept.
    ASSERT_EQ(m->randomDestroyEndCall, m->randomDestroyStartCall + L);
    ASSERT_LT(m->randomDestroyEndCall, static_cast<int>(m->Pattern.size())) << "the run fits, seed " << seed;
    for (int i = 0; i < static_cast<int>(m->Pattern.size()); ++i) {
      const bool in_run = i >= m->randomDestroyStartCall && i <= m->randomDestroyEndCall;
      // Checked in both directions: a dot inside the run must be alive and one outside it must be
      // gone.
      ASSERT_EQ(m->Pattern[static_cast<size_t>(i)].alive(), in_run) << "dot " << i << ", seed " << seed;
    }
    EXPECT_EQ(m->Pattern.size(), 9u) << "the list keeps its entries";
    lengths.insert(L);
    firsts.insert(m->randomDestroyStartCall);
  }
  // Comparing whole sets fails on a missing value as well as on an extra one. With 9 entries the
  // end can be at most 8, so a start of 4 occurs only with L = 4, and L = 6 allows starts 0 to 2.
  EXPECT_EQ(lengths, (std::set<int>{4, 5, 6}));
  EXPECT_EQ(firsts, (std::set<int>{0, 1, 2, 3, 4})) << "every first index where a run of 5 fits";
}

TEST_F(SmsHack, TheRemovalRunsOnceAndTheKeptDotsStay) {
  const auto at_start = kept();
  ASSERT_EQ(static_cast<int>(at_start.size()), manager->requiredCount + 1);
  frames(120);
  // Compares the object pointers in order, so a dot removed late, replaced or moved within the
  // list would show.
  EXPECT_EQ(kept(), at_start);
  EXPECT_TRUE(manager->Connections.empty());
  EXPECT_FALSE(manager->unlocked);
}

TEST_F(SmsHack, ARunConnectedInAnyOrderUnlocksOnItsLastDot) {
  // Orders as positions in the kept run (L + 1 is at least 5).
  struct Order {
    const char* name;
    std::vector<size_t> positions;
  };
  // Written for the longest run, 7 dots when L is 6. Positions past the end of a shorter run are
  // skipped below: for 5 dots "reversed" becomes 4, 3, 2, 1, 0.
  const Order orders[] = {
      {"as listed", {0, 1, 2, 3, 4, 5, 6}},
      {"reversed", {6, 5, 4, 3, 2, 1, 0}},
      {"from the middle", {2, 1, 0, 3, 4, 5, 6}},
  };
  for (const Order& order : orders) {
    SCOPED_TRACE(order.name);
    // Every order needs a level with nothing connected yet, so the scene is loaded again and the
    // pointers and the run are taken anew.
    ASSERT_TRUE(game.load_scene_now(scenes::kSmsHackScene));
    frames(2);
    manager = game.find_first<SmsHack_LevelManager>();
    connect = game.find_first<PatternConnect>();
    const auto run = kept();
    std::vector<engine::GameObject*> dots;
    for (size_t p : order.positions) {
      if (p < run.size()) dots.push_back(run[p]);
    }
    ASSERT_EQ(dots.size(), run.size());

    // All but the last: still locked.
    slide(std::vector<engine::GameObject*>(dots.begin(), dots.end() - 1));
    EXPECT_EQ(manager->Connections.size(), dots.size() - 1);
    EXPECT_FALSE(manager->unlocked);
    // Starts on a dot that is already connected, which adds nothing, so this stroke brings in just
    // the missing last one.
    slide({dots[dots.size() - 2], dots.back()});
    frames(1);
    EXPECT_TRUE(manager->unlocked);
    ASSERT_EQ(manager->Connections.size(), dots.size());
    for (size_t i = 0; i < dots.size(); ++i) {
      EXPECT_EQ(manager->Connections[i].get(), dots[i]) << "connected in the order reached";
      EXPECT_TRUE(dots[i]->get<PatternButton>()->Enlisted);
      EXPECT_EQ(dots[i]->get<engine::Image>()->color, connect->connectedColor);
      // The colour is carried by two images, the dot's own and that of its first child, and both
      // have to change.
      EXPECT_EQ(dots[i]->transform().child(0)->game_object().get<engine::Image>()->color, connect->connectedColor);
    }
  }
}

TEST_F(SmsHack, PassingAConnectedDotAgainChangesNothing) {
  const auto run = kept();
  // Five visits to three dots: the way back over run[1] and run[0] must add no entry and leave the
  // order alone.
  slide({run[0], run[1], run[2], run[1], run[0]});
  ASSERT_EQ(manager->Connections.size(), 3u);
  EXPECT_EQ(manager->Connections[0].get(), run[0]);
  EXPECT_EQ(manager->Connections[1].get(), run[1]);
  EXPECT_EQ(manager->Connections[2].get(), run[2]);
  // Hovering is tracked apart from connecting: it follows the finger back to run[0] although that
  // dot was connected long before.
  EXPECT_EQ(connect->HoveredObj.get(), run[0]);
}

TEST_F(SmsHack, APointerOverSomethingElseFirstDoesNothingAndAfterADotKeepsThatDot) {
  engine::GameObject& clock = *game.find("Clock");
  // Over the phone's clock and its lock line, above the dots.
  drag(line(screen(clock), screen(*game.find("lockLabel")), 6));
  EXPECT_FALSE(connect->HoveredObj);
  EXPECT_TRUE(manager->Connections.empty());
  EXPECT_EQ(connect->IsPointerOverUIElement(), false) << "nothing found yet";

  const auto run = kept();
  drag({centre(*run[0]), screen(clock)});
  EXPECT_EQ(connect->HoveredObj.get(), run[0]);
  // The answer reflects the dot last hovered and not what lies under the pointer now, which is the
  // clock.
  EXPECT_TRUE(connect->IsPointerOverUIElement()) << "the last dot is kept";
  EXPECT_EQ(manager->Connections.size(), 1u);
  // Idle frames with a dot still held as hovered must not connect it a second time.
  frames(30);
  EXPECT_EQ(manager->Connections.size(), 1u);
}

TEST_F(SmsHack, AQuickFlickConnectsEveryDotItCrosses) {
  const auto run = kept();
  // Three neighbours in two frames' moves.
  drag({centre(*run[0]), centre(*run[1]), centre(*run[2])});
  EXPECT_EQ(manager->Connections.size(), 3u);
}

TEST_F(SmsHack, AFingerLeftOverADotByTheSceneBeforeDoesNotConnectIt) {
  const auto run = kept();
  // Taken from the first load's run; the last check needs the reloaded scene to have a kept dot at
  // this place too.
  const glm::vec2 over = centre(*run[0]);
  // The previous scene's last touch ends over where a dot will be.
  game.pointer().push_down(over);
  game.pointer().push_up(over);
  frames(2);
  ASSERT_TRUE(game.load_scene_now(scenes::kSmsHackScene));
  // The pointer rests at the old position all this while, so a connection made from position
  // alone, without a new move, would show up here.
  frames(30);
  manager = game.find_first<SmsHack_LevelManager>();
  EXPECT_TRUE(manager->Connections.empty());
  EXPECT_TRUE(game.find("HintFinger")->active_in_hierarchy());
  // The finger's first move in this level counts.
  game.pointer().push_move(over + glm::vec2(1, 0));
  frames(1);
  // No press was pushed since the scene loaded: a move of one pixel over the dot is enough to
  // connect it.
  EXPECT_EQ(manager->Connections.size(), 1u);
}

TEST_F(SmsHack, TheGhostFingerSlidesOverTheFirstTwoKeptDotsUntilTheFirstConnection) {
  const auto run = kept();
  engine::GameObject& finger = *game.find("HintFinger");
  ASSERT_TRUE(finger.active_in_hierarchy());
  // Starts far larger than any screen distance, so the first frame's measurement replaces it. The
  // loop keeps the closest approach to each dot, as the frame in which the finger arrives is not
  // fixed.
  float nearest_first = 1e9f, nearest_second = 1e9f;
  for (int i = 0; i < 100; ++i) {
    frames(1);
    const glm::vec2 at = engine::ui_screen_rect(finger).center();
    nearest_first = std::min(nearest_first, glm::distance(at, centre(*run[0])));
    nearest_second = std::min(nearest_second, glm::distance(at, centre(*run[1])));
  }
  EXPECT_LT(nearest_first, 2.0f);
  EXPECT_LT(nearest_second, 2.0f);
  drag({centre(*run[0])});
  frames(1);
  EXPECT_FALSE(finger.active_in_hierarchy());
  // Longer than the 100 frames watched above, so a finger that merely paused between two slides
  // would be seen again.
  frames(120);
  EXPECT_FALSE(finger.active_in_hierarchy());
}

TEST_F(SmsHack, TheLineRunsThroughTheConnectedDotsAndOnToTheFinger) {
  const auto run = kept();
  EXPECT_EQ(beads_shown(), 0);
  const glm::vec2 a = centre(*run[0]), b = centre(*run[1]);
  game.pointer().push_down(a);
  frames(1);
  for (const glm::vec2 p : line(a, b, 8)) {
    game.pointer().push_move(p);
    frames(1);
  }
  // Off the second dot by 40 pixels, so that the line gets a separate last piece from b to the
  // finger.
  const glm::vec2 off = b + glm::vec2(0, 40);
  game.pointer().push_move(off);
  frames(1);
  const int while_held = beads_shown();
  EXPECT_GT(while_held, 3);
  // Every bead lies on the line a -> b -> finger.
  auto distance_to = [](glm::vec2 p, glm::vec2 s, glm::vec2 e) {
    // Projects p onto the segment and clamps to its ends. For s = (0, 0), e = (0, 40) and p = (1,
    // 10), t is 400 / 1600 = 0.25, the nearest point is (0, 10) and the distance 1. The two ends
    // must differ, or this divides by zero.
    const float t = std::clamp(glm::dot(p - s, e - s) / glm::dot(e - s, e - s), 0.0f, 1.0f);
    return glm::distance(p, glm::mix(s, e, t));
  };
  for (engine::Transform* bead : game.find("Lines")->transform().children()) {
    if (!bead->game_object().active_self()) continue;
    const glm::vec2 p = engine::ui_screen_rect(bead->game_object()).center();
    EXPECT_LT(std::min(distance_to(p, a, b), distance_to(p, b, off)), 1.5f);
  }
  game.pointer().push_up(off);
  frames(1);
  EXPECT_LT(beads_shown(), while_held) << "the piece to the finger goes when it lifts";
  // The beads between the two connected dots stay after the lift.
  EXPECT_GT(beads_shown(), 0);
}

TEST_F(SmsHack, UnlockingShowsThePhoneUnlockedThenEndsLikeAPayingLevel) {
  EXPECT_EQ(text_of("lockLabel"), PatternView::kLocked);
  EXPECT_FALSE(game.find("Unlocked")->active_in_hierarchy());
  // Reached through Message, and held by reference so that the same object can be checked again
  // after the unlock.
  const engine::GameObject& slide_hint = game.find("Message")->transform().find_child("Hint")->game_object();
  EXPECT_TRUE(slide_hint.active_in_hierarchy());
  EXPECT_EQ(text_of("moneyUI"), "0");
  slide(kept());
  frames(1);
  EXPECT_TRUE(manager->unlocked);
  EXPECT_TRUE(game.find("Unlocked")->active_in_hierarchy());
  EXPECT_FALSE(slide_hint.active_in_hierarchy()) << "no call to slide once the phone is open";
  const auto played = game.audio().headless()->cues();
  EXPECT_EQ(std::count(played.begin(), played.end(), engine::Cue::Key), static_cast<long>(kept().size())) << "a click a dot";
  EXPECT_EQ(std::count(played.begin(), played.end(), engine::Cue::Fanfare), 1);
  EXPECT_EQ(text_of("lockLabel"), PatternView::kUnlocked);
  EXPECT_TRUE(manager->level_finished());
  EXPECT_TRUE(game.find("conffetiFX")->active_self());
  frames(95);
  EXPECT_TRUE(game.find("NextLevel")->active_self());
  EXPECT_EQ(game.store().get_int("money"), kLevelReward);
  EXPECT_EQ(game.store().get_int("day"), 2);
  // Runs well past the payout, so a reward added on more than one frame would raise the stored
  // sum.
  frames(60 * 5);
  EXPECT_EQ(game.store().get_int("money"), kLevelReward) << "the reward is stored once";
  EXPECT_EQ(text_of("moneyUI"), std::to_string(kLevelReward));
  const int index = game.active_scene_index();
  // Called by its name, so the assertion also catches a method that is no longer reachable that
  // way.
  ASSERT_TRUE(game.find("SmsHack_LevelManager")->call("Get_EndLevel_Reward_Then_Transport"));
  frames(1);
  // After the last scene the list returns to index 1, not 0: with 10 scenes, index 9 leads to 1
  // and index 3 to 4.
  EXPECT_EQ(game.active_scene_index(), index + 1 == game.scene_count() ? 1 : index + 1) << "the list goes on";
}

// Sideways the phone fills the screen's height and its canvas is scaled down:
// there the clock on its screen grows until its capitals read at a hint's
// height; upright, and turned back, it is as built.
TEST_F(SmsHack, TheClockReadsSidewaysAndIsAsBuiltUpright) {
  // Turns the font size into the height of a capital in web pixels: canvas units times the canvas
  // scale give screen pixels, and the pixel ratio divides those down. A clock with no height on
  // the screen yields 0, which fails the lower bound below.
  const auto cap_css = [&] {
    const engine::GameObject& clock = *game.find("Clock");
    return engine::ui_screen_rect(clock).size().y > 0.0f
               ? clock.get<engine::Text>()->font_size * scenes::kit::kCapHeightPerLine *
                     clock.get_in_parent<engine::Canvas>()->scale_factor() / game.screen_traits().pixel_ratio
               : 0.0f;
  };
  const auto font = [&] { return game.find("Clock")->get<engine::Text>()->font_size; };
  // The upright size is set explicitly before measuring, since the turned-back check compares
  // against this value.
  game.set_screen_size({390, 844});
  frames(2);
  const float built = font();
  EXPECT_FLOAT_EQ(built, scenes::kit::type::small) << "upright, as built";
  game.set_screen_size({844, 390});
  frames(2);
  // Together the two bounds hold the capitals to within one web pixel above the hint height; the
  // 0.01 absorbs rounding.
  EXPECT_GE(cap_css(), scenes::kit::kHintCapCss - 0.01f);
  EXPECT_LT(cap_css(), scenes::kit::kHintCapCss + 1.0f) << "no larger than it needs";
  EXPECT_GT(font(), built);
  const engine::Rect clock = engine::ui_screen_rect(*game.find("Clock"));
  const engine::Rect notch = engine::ui_screen_rect(*game.find("Notch"));
  EXPECT_LT(clock.max.x, notch.min.x) << "clear of the notch";
  game.set_screen_size({390, 844});
  frames(2);
  EXPECT_FLOAT_EQ(font(), built) << "turned back";
}

}  // namespace
