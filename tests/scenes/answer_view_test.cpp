// The engine's answers, and the kit's view of them: each verdict is heard and
// seen once, on what the move was on, and leaves it exactly as it was.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/answer.h"
#include "platform/core/engine.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "scenes/feedback.h"

namespace {

using engine::Answer;
using engine::Cue;
using engine::Verdict;

struct ViewCase {
  const char* what;
  // Builds the answer for a box that exists only once the test runs, so each row holds a function
  // rather than a ready answer.
  Answer (*make)(engine::GameObject& on);
  Cue heard;
  // A rejected and an ignored move both turn the object; of the rows below only a plain rejection
  // also reddens it.
  bool turns;     // the object shakes its head
  bool reddens;   // and flashes red
  bool glints;    // glints burst where it landed
};

class AnswerViewTable : public ::testing::TestWithParam<ViewCase> {};

// The view is made before the answer is sent. The cue is checked with no step in between, so it
// must be heard at once, while the motion and colour are watched over the frames that follow.
TEST_P(AnswerViewTable, ShowsEachVerdictOnceAndPutsTheObjectBack) {
  engine::Engine e;
  scenes::kit::answer_view(e);
  engine::GameObject& box = e.create("Box");
  const glm::vec4 colour{0.2f, 0.4f, 0.9f, 1.0f};
  auto& look = box.add<engine::MeshRenderer>(engine::Mesh::Box, engine::Material::unlit(colour));
  e.step(1.0f / 60.0f);
  const glm::quat rest = box.transform().rotation();

  engine::answer(e, GetParam().make(box));
  EXPECT_EQ(e.audio().headless()->cues(), std::vector<Cue>{GetParam().heard});
  // Both flags latch, since a shake or flash may start and end within the 20 frames watched.
  bool turned = false, reddened = false;
  for (int i = 0; i < 20; ++i) {
    e.step(1.0f / 60.0f);
    // The absolute value is taken because q and -q are the same rotation. A dot below 0.9999 means
    // a turn of more than about 1.6 degrees.
    turned = turned || glm::abs(glm::dot(box.transform().rotation(), rest)) < 0.9999f;
    reddened = reddened || look.material->color().r > colour.r + 0.1f;
  }
  EXPECT_EQ(turned, GetParam().turns);
  EXPECT_EQ(reddened, GetParam().reddens);
  EXPECT_EQ(e.find("CorrectBurst") != nullptr, GetParam().glints);
  // Two more seconds let the effects run out. The comparisons after them are exact, so a pose or
  // colour left merely close to the old one fails.
  for (int i = 0; i < 120; ++i) e.step(1.0f / 60.0f);
  EXPECT_EQ(box.transform().rotation(), rest);
  EXPECT_EQ(look.material->color(), colour);
  EXPECT_EQ(e.service<engine::Answers>().total(), 1);
  // The second make only supplies the verdict to look up; that answer is never sent, so the count
  // stays 1.
  EXPECT_EQ(e.service<engine::Answers>().count(Answer(GetParam().make(box)).verdict), 1);
}

// A row without sounding expects the cue of its verdict. Test names may hold only letters, digits
// and underscores, so they come from the row's index and shift when rows are reordered.
INSTANTIATE_TEST_SUITE_P(
    Verdicts, AnswerViewTable,
    ::testing::Values(
        ViewCase{"accepted where it landed", [](engine::GameObject& on) { return Answer::accepted(&on).landing({0, 1, 0}, "+$5"); },
                 Cue::Correct, false, false, true},
        ViewCase{"accepted with its own cue", [](engine::GameObject& on) { return Answer::accepted(&on).sounding(Cue::Coin); },
                 Cue::Coin, false, false, false},
        ViewCase{"rejected", [](engine::GameObject& on) { return Answer::rejected(&on); }, Cue::Wrong, true, true, false},
        ViewCase{"rejected, shown by its own piece", [](engine::GameObject& on) { return Answer::rejected(&on).still(); },
                 Cue::Wrong, false, false, false},
        ViewCase{"ignored", [](engine::GameObject& on) { return Answer::ignored(&on); }, Cue::Tap, true, false, false}),
    [](const auto& param_info) { return "case" + std::to_string(param_info.index); });

TEST(Answers, AreStampedWithTheirFrameAndCarriedToEveryListenerInOrder) {
  engine::Engine e;
  auto& channel = e.service<engine::Answers>();
  // Each listener fills its own list, so a missed, repeated or swapped answer shows up for that
  // listener alone.
  std::vector<std::pair<long long, Verdict>> first, second;
  engine::Connection a = channel.answered.subscribe([&](engine::Object*, const Answer& x) { first.emplace_back(x.frame, x.verdict); });
  engine::Connection b = channel.answered.subscribe([&](engine::Object*, const Answer& x) { second.emplace_back(x.frame, x.verdict); });
  engine::answer(e, Answer::ignored());
  e.step(1.0f / 60.0f);
  e.step(1.0f / 60.0f);
  engine::answer(e, Answer::rejected());
  const std::vector<std::pair<long long, Verdict>> want{{0, Verdict::Ignored}, {e.frame(), Verdict::Rejected}};
  EXPECT_EQ(first, want);
  EXPECT_EQ(second, want);
  // Without this, a frame counter stuck at 0 would satisfy both expected stamps.
  EXPECT_NE(e.frame(), 0);
  EXPECT_EQ(channel.count(Verdict::Accepted), 0);
  EXPECT_EQ(channel.total(), 2);
}

// The view is asked for twice before the answer; a second view would add a second Wrong to the
// cues.
TEST(Answers, ASceneHasOneViewHoweverManyPiecesAskForIt) {
  engine::Engine e;
  scenes::kit::AnswerView& view = scenes::kit::answer_view(e);
  EXPECT_EQ(&scenes::kit::answer_view(e), &view);
  engine::answer(e, Answer::rejected());
  EXPECT_EQ(e.audio().headless()->cues(), std::vector<Cue>{Cue::Wrong}) << "heard once";
}

}  // namespace
