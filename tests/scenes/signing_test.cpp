// Signature check points, their tracker and the signing desk, on a signing
// area from the scene kit, signed through the pointer.
#include <gtest/gtest.h>

#include <set>

#include "components/check_point.h"
#include "components/signature_pen.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio.h"
#include "signing_fixture.h"

namespace {

using testing_support::SigningTest;
using Tollbrook::CheckPointEventArgs;
using Tollbrook::DriveThruDrawer;

class Signing : public SigningTest {};

TEST_F(Signing, OneStrokeAcrossTheLineIsASignature) {
  build();
  // build() with no arguments gives four points. ASSERT stops the test here if they don't start
  // unset, since the checks after the stroke would then prove nothing.
  ASSERT_EQ(flags(), std::vector<bool>(4, false));
  stroke_along(0.0f, 1.0f);
  EXPECT_TRUE(desk->verifiedCheck);
  EXPECT_EQ(count("Correct Signature!"), 1);
  EXPECT_FALSE(area.root->active_self()) << "the station's check (the area) is hidden";
  EXPECT_TRUE(cashier->get<engine::Animator>()->trigger_set("HideCheck"));
  // The whole cue list is compared, so a second chime, or a buzz beside the chime, fails as well.
  EXPECT_EQ(e.audio().headless()->cues(), std::vector<engine::Cue>{engine::Cue::Correct}) << "a chime";
}

TEST_F(Signing, TheInkShowsWhileTheStrokeIsDrawnAndAPenUpJudgesIt) {
  build();
  e.pointer().push_down(on_line(0.0f));
  frames(1);
  EXPECT_TRUE(desk->mousePressed);
  // Ten moves of 0.05 end at 0.5, past the second point but short of the third. The flags are read
  // before the pen-up, because the judging wipes them.
  for (int i = 1; i <= 10; ++i) {
    e.pointer().push_move(on_line(0.05f * static_cast<float>(i)));
    frames(1);
  }
  EXPECT_GT(inked_pixels(), 100) << "the ink is on the paper mid-stroke";
  EXPECT_EQ(flags(), (std::vector<bool>{true, true, false, false})) << "half the line crossed";
  e.pointer().push_up(on_line(0.5f));
  frames(1);
  EXPECT_FALSE(desk->mousePressed);
  EXPECT_FALSE(desk->verifiedCheck);
  EXPECT_EQ(flags(), std::vector<bool>(4, false)) << "a rejected stroke clears every flag";
  EXPECT_EQ(inked_pixels(), 0) << "and the ink";
  EXPECT_EQ(count("Correct Signature!"), 0);
  EXPECT_TRUE(area.root->active_self());
  EXPECT_EQ(e.audio().headless()->cues(), std::vector<engine::Cue>{engine::Cue::Wrong}) << "a buzz";
}

// One row of the table below. Each pair is a separate stroke, from and to as fractions of the
// line, so the number of pairs is also the number of rejections expected.
struct MissCase {
  const char* what;
  std::vector<std::pair<float, float>> strokes;  // along the line, in order
};

class SigningMisses : public SigningTest, public ::testing::WithParamInterface<MissCase> {};

TEST_P(SigningMisses, AreRejectedAndClearTheFlagsAndTheInk) {
  build();
  // Every stroke ends in its own pen-up and is judged alone. In the case {0, 0.5}, {0.5, 1} the
  // first pen-up clears the two flags already set, so the second half can't complete them although
  // the whole line was covered.
  for (auto [from, to] : GetParam().strokes) stroke_along(from, to);
  EXPECT_FALSE(desk->verifiedCheck);
  EXPECT_EQ(flags(), std::vector<bool>(4, false));
  EXPECT_EQ(inked_pixels(), 0);
  EXPECT_EQ(count("Correct Signature!"), 0);
  frames(1);
  EXPECT_EQ(area.hint->rejections(), static_cast<int>(GetParam().strokes.size())) << "each rejection is shown";
  EXPECT_TRUE(area.hint->flashing());
}

// Tests are named by index, case0 to case3, because GoogleTest accepts only letters, digits and
// underscores in these names and the descriptions contain spaces.
INSTANTIATE_TEST_SUITE_P(Strokes, SigningMisses,
                         ::testing::Values(MissCase{"stops short of the last point", {{0.0f, 0.8f}}},
                                           MissCase{"starts after the first point", {{0.2f, 1.0f}}},
                                           MissCase{"two halves in two strokes", {{0.0f, 0.5f}, {0.5f, 1.0f}}},
                                           MissCase{"right half, then left half", {{0.5f, 1.0f}, {0.0f, 0.5f}}}),
                         [](const auto& param_info) { return "case" + std::to_string(param_info.index); });

TEST_F(Signing, ARightToLeftStrokeOrOneCrossingAPointTwiceCounts) {
  build();
  std::vector<glm::vec2> there_and_back;
  // 21 positions run from 1.0 down to 0.0, then seven more go back up to 0.3 in the same stroke.
  // The first point is therefore crossed twice, and its flag has to stay set the second time: a
  // flag that toggled would fail here.
  for (int i = 0; i <= 20; ++i) there_and_back.push_back(on_line(1.0f - 0.05f * static_cast<float>(i)));
  for (int i = 0; i <= 6; ++i) there_and_back.push_back(on_line(0.3f * static_cast<float>(i) / 6.0f));
  stroke(there_and_back);
  EXPECT_TRUE(desk->verifiedCheck);
  EXPECT_EQ(count("Correct Signature!"), 1);
}

TEST_F(Signing, ATapOnAPointCountsWithoutAStroke) {
  // With a single point, its flag alone completes the list, so a tap is enough to sign.
  build(1);
  // The press lands on the point: a click, counted before the canvas's pen-down.
  tap(point(0));
  EXPECT_TRUE(desk->verifiedCheck);
}

TEST_F(Signing, ATapOnOnePointOfFourSetsItsFlagUntilThePenUp) {
  build();
  const glm::vec2 second = point(1);
  e.pointer().push_down(second);
  frames(1);
  // Read while the pointer is still down: the release judges the stroke, finds three flags missing
  // and clears this one too.
  EXPECT_EQ(flags(), (std::vector<bool>{false, true, false, false}));
  e.pointer().push_up(second);
  frames(1);
  EXPECT_EQ(flags(), std::vector<bool>(4, false));
}

TEST_F(Signing, CrossingThePointsWithNoPenDownCountsNothing) {
  build();
  // The press lands off the canvas: no pen is down while the finger slides over the points.
  std::vector<glm::vec2> slide{at({0.0f, 3.0f})};
  // i / 30 runs from 0 to 1 inclusive, so the slide passes all four points and any that counted
  // without a pen down would show in the flags.
  for (int i = 0; i <= 30; ++i) slide.push_back(on_line(static_cast<float>(i) / 30.0f));
  e.pointer().push_down(slide.front());
  frames(1);
  for (size_t i = 1; i < slide.size(); ++i) {
    e.pointer().push_move(slide[i]);
    frames(1);
  }
  EXPECT_FALSE(desk->mousePressed);
  EXPECT_EQ(flags(), std::vector<bool>(4, false));
  e.pointer().push_up(slide.back());
  frames(1);
  EXPECT_FALSE(desk->verifiedCheck);
}

TEST_F(Signing, AnAreaWithNoPointsIsSignedByTheFirstPenUp) {
  // No points means an empty list. No flag in it is unset, so any pen-up passes, wherever the
  // stroke went.
  build(0);
  EXPECT_TRUE(flags().empty());
  stroke({at({0.0f, 0.0f}), at({0.2f, 0.0f})});
  EXPECT_TRUE(desk->verifiedCheck);
}

TEST_F(Signing, DisablingAndReEnablingGivesExactlyOneFreshFlagPerPoint) {
  build();
  stroke_along(0.0f, 1.0f);
  ASSERT_FALSE(area.root->active_self());
  EXPECT_TRUE(flags().empty()) << "disabling empties the list";
  area.root->set_active(true);
  EXPECT_EQ(flags(), std::vector<bool>(4, false));
  // Guards against flags piling up: if enabling appended four to a list that disabling had not
  // emptied, three more rounds would leave 16.
  for (int i = 0; i < 3; ++i) {
    area.root->set_active(false);
    area.root->set_active(true);
  }
  EXPECT_EQ(flags(), std::vector<bool>(4, false));
  // Listening once per point, not once per enabling.
  auto* first = area.tracker->checkPoints.front().get();
  // The area has been re-enabled four times by now, so a subscription left behind each time would
  // make this 5.
  EXPECT_EQ(first->CheckPoint.subscriber_count(), 1u);
}

TEST_F(Signing, AValidSignatureWithACashierWithoutAnAnimatorStillHidesTheArea) {
  build(4, {"Ada", "Bo"}, /*cashier_animator=*/false);
  stroke_along(0.0f, 1.0f);
  EXPECT_TRUE(desk->verifiedCheck);
  EXPECT_FALSE(area.root->active_self());
}

TEST_F(Signing, APenUpWhileSignedOnAHiddenAreaIsJudgedValidAgain) {
  build();
  stroke_along(0.0f, 1.0f);
  ASSERT_TRUE(desk->verifiedCheck);
  // Reset by hand so that the true expected below can come only from the direct Check() call. The
  // message count of 2 includes the one from the stroke.
  desk->verifiedCheck = false;
  desk->Check();  // the area is hidden, its list empty: valid again
  EXPECT_TRUE(desk->verifiedCheck);
  EXPECT_EQ(count("Correct Signature!"), 2);
}

class SigningIdOutside : public SigningTest, public testing::WithParamInterface<int> {};

TEST_P(SigningIdOutside, CountsForNothing) {
  build();
  auto* last = area.tracker->checkPoints.back().get();
  ASSERT_EQ(area.tracker->checkedList.size(), 4u);
  // The list has four slots, for ids 0 to 3. Once the last point gives up id 3, nothing can set
  // that slot, so even a full stroke is rejected. The list must keep its size, neither growing to
  // fit the id nor being emptied as it is after a valid signature.
  last->checkPointId = GetParam();
  stroke_along(0.0f, 1.0f);
  EXPECT_FALSE(desk->verifiedCheck) << "the point with id 3 was never reported";
  EXPECT_EQ(flags().size(), 4u);
}

// Just past the end (where an off-by-one bound would write; the sanitizer
// build checks every index), far past it, and below it.
INSTANTIATE_TEST_SUITE_P(Ids, SigningIdOutside, testing::Values(4, 9, -1));

TEST_F(Signing, TheGhostFingerDrawsAlongTheLineUntilTheFirstPenDownAndCrossedDotsTurnGreen) {
  build();
  engine::GameObject& finger = *area.finger;
  frames(20);
  ASSERT_TRUE(finger.active_self());
  const float start_x = finger.transform().position().x;
  frames(60);
  EXPECT_GT(finger.transform().position().x, start_x + 1.0f) << "it travels left to right";

  e.pointer().push_down(on_line(0.0f));
  frames(1);
  // Eight moves of 0.05 stop at 0.4: the first dot is crossed and the last is not, so both colours
  // can be checked in one unfinished stroke.
  for (int i = 1; i <= 8; ++i) {
    e.pointer().push_move(on_line(0.05f * static_cast<float>(i)));
    frames(1);
  }
  EXPECT_FALSE(finger.active_self()) << "gone from the first pen-down";
  EXPECT_EQ(area.hint->dots[0]->material->color(), area.hint->checked_colour);
  EXPECT_EQ(area.hint->dots[3]->material->color(), area.hint->dot_colour);
  e.pointer().push_up(on_line(0.4f));
  frames(2);
  EXPECT_EQ(area.hint->dots[0]->material->color(), area.hint->wrong_colour) << "a rejected stroke flashes red";
  EXPECT_TRUE(area.hint->tryAgain->active_self());
  // Long enough for the rejection display to run out, after which the crossed dot returns to its
  // plain colour, not to the checked one.
  frames(60);
  EXPECT_FALSE(area.hint->tryAgain->active_self());
  EXPECT_EQ(area.hint->dots[0]->material->color(), area.hint->dot_colour);
  EXPECT_FALSE(finger.active_self()) << "and does not come back";
}

TEST_F(Signing, ACheckPointReportsItsIdAndWhetherItWasPressedOrSlidOnto) {
  build();
  std::vector<std::pair<int, bool>> seen;
  auto* third = area.tracker->checkPoints[2].get();
  engine::Connection c = third->CheckPoint.subscribe([&](engine::Object* sender, const CheckPointEventArgs& args) {
    EXPECT_EQ(sender, third);
    seen.emplace_back(args.id, args.isClick);
  });
  // The tap sets one flag of four and is rejected at its pen-up, so the area stays active for the
  // stroke that follows.
  tap(point(2));  // pressed on it
  // 0.7 passes the third point but not the last, so this stroke adds one enter, {2, false}, to the
  // tap's {2, false} and {2, true}.
  stroke_along(0.0f, 0.7f);  // slid onto it
  EXPECT_EQ(seen, (std::vector<std::pair<int, bool>>{{2, false}, {2, true}, {2, false}}))
      << "a press is an enter, then a click";
}

TEST(SignaturePen, ADeskIsAPenWhileItLives) {
  engine::Engine e;
  EXPECT_TRUE(Tollbrook::SignaturePen::live(e).empty());
  engine::GameObject& desk = e.create("Desk");
  DriveThruDrawer& drawer = desk.add<DriveThruDrawer>();
  // Adding the component is enough to be listed, with no signing area built. The exact comparison
  // also rules out a double entry.
  EXPECT_EQ(Tollbrook::SignaturePen::live(e), std::vector<Tollbrook::SignaturePen*>{&drawer});
  e.destroy(desk);
  // The list is read again only after a step, so a removal that takes effect during the frame
  // passes too.
  e.step(1.0f / 60.0f);
  EXPECT_TRUE(Tollbrook::SignaturePen::live(e).empty());
}

}  // namespace
