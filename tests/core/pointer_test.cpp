// Pointer sampling: raw down/move/up events become one frame's pressed, held,
// released, position and path, and no tap is lost however fast it is.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/core/engine.h"
#include "support/log_capture.h"

namespace {

using Phase = engine::Pointer::Phase;
using Path = std::vector<glm::vec2>;

struct Raw {
  Phase phase;
  float x, y;
};

struct FrameState {
  bool pressed, held, released;
  glm::vec2 position;
  Path path;
};

std::string describe(const FrameState& s) {
  std::string out = std::string(s.pressed ? "pressed " : "") + (s.held ? "held " : "") +
                    (s.released ? "released " : "") + "at " + std::to_string(s.position.x) + "," +
                    std::to_string(s.position.y) + " path";
  for (auto p : s.path) out += " " + std::to_string(p.x) + "," + std::to_string(p.y);
  return out;
}

// Pushes each frame's raw events, samples, and compares the frame's state.
void expect_frames(const std::vector<std::pair<std::vector<Raw>, FrameState>>& frames) {
  engine::Pointer pointer;
  for (size_t i = 0; i < frames.size(); ++i) {
    for (const Raw& r : frames[i].first) pointer.push(r.phase, {r.x, r.y});
    pointer.sample();
    const FrameState got{pointer.pressed(), pointer.held(), pointer.released(), pointer.position(), pointer.path()};
    const FrameState& want = frames[i].second;
    EXPECT_EQ(describe(got), describe(want)) << "frame " << i + 1;
  }
}

TEST(Pointer, TapWithinOneFrameIsPressThenReleaseOnTheNextFrame) {
  expect_frames({
      {{{Phase::Down, 10, 20}, {Phase::Up, 10, 20}}, {true, true, false, {10, 20}, {{10, 20}}}},
      {{}, {false, false, true, {10, 20}, {{10, 20}, {10, 20}}}},
      {{}, {false, false, false, {10, 20}, {}}},
  });
}

TEST(Pointer, TwoTapsInOneFrameTakeFourFrames) {
  expect_frames({
      {{{Phase::Down, 1, 1}, {Phase::Up, 1, 1}, {Phase::Down, 5, 5}, {Phase::Up, 6, 6}}, {true, true, false, {1, 1}, {{1, 1}}}},
      {{}, {false, false, true, {1, 1}, {{1, 1}, {1, 1}}}},
      {{}, {true, true, false, {5, 5}, {{5, 5}}}},
      {{}, {false, false, true, {6, 6}, {{5, 5}, {6, 6}}}},
      {{}, {false, false, false, {6, 6}, {}}},
  });
}

TEST(Pointer, PathCollectsEveryMoveOfTheFrame) {
  expect_frames({
      // Down and moves in one frame: the moves belong to the press.
      {{{Phase::Down, 0, 0}, {Phase::Move, 1, 0}, {Phase::Move, 2, 0}}, {true, true, false, {2, 0}, {{0, 0}, {1, 0}, {2, 0}}}},
      // While held the path starts at last frame's position.
      {{{Phase::Move, 3, 1}, {Phase::Move, 4, 2}, {Phase::Move, 5, 3}}, {false, true, false, {5, 3}, {{2, 0}, {3, 1}, {4, 2}, {5, 3}}}},
      {{}, {false, true, false, {5, 3}, {{5, 3}}}},
      {{{Phase::Move, 6, 3}, {Phase::Up, 7, 3}}, {false, false, true, {7, 3}, {{5, 3}, {6, 3}, {7, 3}}}},
      // Hovering moves the position but draws no path.
      {{{Phase::Move, 9, 9}}, {false, false, false, {9, 9}, {}}},
  });
}

TEST(Pointer, StrayEventsNeitherLoseNorInventTaps) {
  expect_frames({
      // An up with no down is dropped.
      {{{Phase::Up, 4, 4}}, {false, false, false, {0, 0}, {}}},
      {{{Phase::Down, 1, 1}}, {true, true, false, {1, 1}, {{1, 1}}}},
      // A second down while held (its up was lost) is a move, not a new press.
      {{{Phase::Down, 2, 2}}, {false, true, false, {2, 2}, {{1, 1}, {2, 2}}}},
      // Moves after a release in the same frame wait for the next frame.
      {{{Phase::Up, 3, 3}, {Phase::Move, 8, 8}}, {false, false, true, {3, 3}, {{2, 2}, {3, 3}}}},
      {{}, {false, false, false, {8, 8}, {}}},
  });
}

TEST(Pointer, EngineSamplesTheInjectedPointerOncePerFrame) {
  testing_support::LogCapture quiet;
  engine::Engine e;
  e.pointer().push_down({100, 200});
  e.pointer().push_up({100, 200});
  EXPECT_FALSE(e.pointer().pressed()) << "nothing changes before the frame samples";
  e.step(1.0f / 60.0f);
  EXPECT_TRUE(e.pointer().pressed());
  EXPECT_FALSE(e.pointer().released());
  e.step(1.0f / 60.0f);
  EXPECT_FALSE(e.pointer().pressed());
  EXPECT_TRUE(e.pointer().released());
  EXPECT_EQ(e.pointer().position(), glm::vec2(100, 200));
}

TEST(Pointer, ObserversSeeEveryPushWhileTheirConnectionLives) {
  engine::Pointer pointer;
  std::vector<std::string> seen;
  auto note = [&seen](const char* who) {
    return [&seen, who](Phase phase, glm::vec2 at) {
      seen.push_back(std::string(who) + (phase == Phase::Down ? " down " : phase == Phase::Up ? " up " : " move ") +
                     std::to_string(static_cast<int>(at.x)));
    };
  };
  engine::Connection first = pointer.observe(note("first"));
  std::optional<engine::Connection> second = pointer.observe(note("second"));
  // One that stops observing as it is told, the push it sees being its last.
  engine::Connection once;
  once = pointer.observe([&](Phase, glm::vec2) {
    seen.emplace_back("once");
    once.disconnect();
  });
  pointer.push_down({1, 0});
  second.reset();  // its scope ends
  pointer.push_move({2, 0});
  first.disconnect();
  pointer.push_up({3, 0});
  EXPECT_EQ(seen, (std::vector<std::string>{"first down 1", "second down 1", "once", "first move 2"}));
  pointer.sample();
  EXPECT_TRUE(pointer.pressed()) << "observing takes nothing from the game";
}

}  // namespace
