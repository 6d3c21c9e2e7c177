// Programs queue their builds and are checked once, on first check or use;
// the renderer builds what the first frame does not draw afterwards.
#include <gtest/gtest.h>

#include <algorithm>

#include "gl_context.h"
#include "platform/gl/program.h"
#include "platform/gl/shaders.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "support/log_capture.h"

using engine::gl::Program;
using render_test::RenderTest;
using testing_support::LogCapture;

namespace {

constexpr const char* kBrokenFragment = R"(#version 300 es
precision mediump float;
out vec4 frag_color;
void main() { frag_color = undefined_colour; }
)";

bool any_line(const std::vector<std::string>& lines, const std::string& a, const std::string& b) {
  return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
    return line.find(a) != std::string::npos && line.find(b) != std::string::npos;
  });
}

}  // namespace

// Queued side by side and checked afterwards, each program keeps its own
// result and the log names the one that failed and its stage.
TEST_F(RenderTest, ProgramsQueuedTogetherAreCheckedEachOnItsOwn) {
  LogCapture log;
  const Program good("Good", engine::gl::shaders::kQuadVertex, engine::gl::shaders::kSpriteFragment);
  const Program broken("Broken", engine::gl::shaders::kQuadVertex, kBrokenFragment);
  const Program later("Later", engine::gl::shaders::kQuadVertex, engine::gl::shaders::kTextFragment,
                      Program::Build::Later);
  EXPECT_TRUE(good.queued());
  EXPECT_TRUE(broken.queued());
  EXPECT_FALSE(later.queued());
  EXPECT_FALSE(later.checked());
  EXPECT_TRUE(log.warnings().empty()) << "nothing asked of the driver yet";

  EXPECT_FALSE(broken.valid());
  EXPECT_TRUE(good.valid());
  EXPECT_TRUE(good.checked() && broken.checked());
  EXPECT_EQ(broken.id(), 0u);
  EXPECT_NE(good.id(), 0u);
  EXPECT_TRUE(any_line(log.warnings(), "'Broken' (fragment) does not compile", "undefined_colour"));
  EXPECT_TRUE(any_line(log.warnings(), "'Broken'", "does not link"));
  EXPECT_FALSE(any_line(log.warnings(), "'Good'", ""));
  EXPECT_GE(good.location("u_view_projection"), 0);
  EXPECT_EQ(broken.location("u_view_projection"), -1);

  // A later program is built when first asked about.
  EXPECT_TRUE(later.valid());
  EXPECT_GE(later.location("u_view_projection"), 0);
}

// A moved program keeps its build, and the one it leaves is empty.
TEST_F(RenderTest, AMovedProgramKeepsItsBuild) {
  Program queued("Queued", engine::gl::shaders::kQuadVertex, engine::gl::shaders::kSpriteFragment);
  Program moved(std::move(queued));
  EXPECT_TRUE(moved.valid());
  EXPECT_FALSE(queued.valid());  // NOLINT(bugprone-use-after-move): a moved-from program is empty
  Program assigned;
  assigned = Program("Later", engine::gl::shaders::kQuadVertex, engine::gl::shaders::kTextFragment,
                     Program::Build::Later);
  EXPECT_FALSE(assigned.queued());
  EXPECT_TRUE(assigned.valid());
}

// After the first frame the renderer builds the programs it left out, one a
// call, and then says it is done; a renderer made again (as after a lost
// context) has them to build again; one a drawn frame needed and built
// meanwhile takes no call of its own.
TEST_F(RenderTest, TheRendererBuildsWhatTheFirstFrameLeftOutOneACall) {
  const auto calls_to_finish = [](engine::gl::Renderer& renderer) {
    int calls = 0;
    while (renderer.prepare_next()) {
      if (++calls >= 10) break;
    }
    return calls;
  };
  int left_out = -1;
  for (int made = 0; made < 2; ++made) {
    engine::gl::Renderer renderer;
    ASSERT_TRUE(renderer.init());
    const int calls = calls_to_finish(renderer);
    EXPECT_LT(calls, 10) << "prepare_next never ends";
    EXPECT_GE(calls, 1) << "something was left for after the first frame";
    EXPECT_FALSE(renderer.prepare_next());
    if (made > 0) {
      EXPECT_EQ(calls, left_out) << "made again, it has as many to build again";
    }
    left_out = calls;
  }

  engine::Engine e({.screen_size = {320, 180}});
  engine::GameObject& canvas = e.create("Canvas");
  canvas.add<engine::Canvas>();
  canvas.add<engine::RectTransform>().stretch();
  engine::GameObject& plain = e.create("Plain", &canvas);
  plain.add<engine::RectTransform>().stretch();  // a panel large enough to be drawn inside by the plain program
  plain.add<engine::Image>().corner_radius = 10.0f;
  e.step(1.0f / 60.0f);
  engine::gl::Renderer drew;
  ASSERT_TRUE(drew.init());
  drew.set_offscreen(true);
  drew.render(e, e.screen_size());
  EXPECT_EQ(calls_to_finish(drew), left_out - 1) << "the plain UI program was built for the frame";
}
