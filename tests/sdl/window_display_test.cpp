// The game's window as its display: while it runs the game may take it full
// screen and back, and once it closes the engine's display is one that
// cannot switch again (nothing points at a window that is gone).
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/core/engine.h"
#include "platform/sdl/window.h"

namespace {

TEST(WindowDisplay, GoesFullScreenAndBackWhileTheWindowRunsAndCannotSwitchAfter) {
  // SDL's offscreen driver: a real window and context with no screen to show them.
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  engine::Engine game;
  EXPECT_FALSE(game.display().can_switch()) << "headless before the window opens";

  struct Seen {
    bool can_switch, full_screen;
  };
  std::vector<Seen> seen;
  engine::WindowOptions options;
  options.size = {320, 180};
  options.fixed_dt = 1.0f / 60.0f;
  const int status = engine::run_window(game, options, [&](float dt) {
    engine::Display& display = game.display();
    seen.push_back({display.can_switch(), display.full_screen()});
    if (seen.size() == 2) display.set_full_screen(true);
    if (seen.size() == 4) display.set_full_screen(false);
    game.step(dt);
    return seen.size() < 6;
  });
  if (status < 0) GTEST_SKIP() << "no GL context on this machine";
  ASSERT_EQ(seen.size(), 6u);
  for (const Seen& s : seen) EXPECT_TRUE(s.can_switch);
  EXPECT_FALSE(seen[1].full_screen);
  EXPECT_TRUE(seen[2].full_screen) << "full screen on the frame after asking";
  EXPECT_TRUE(seen[3].full_screen);
  EXPECT_FALSE(seen[4].full_screen) << "back in the window";
  EXPECT_FALSE(game.display().can_switch()) << "the window is gone";
}

}  // namespace
