// The game's window on a desktop, under an X server of its own (Xvfb, a
// 1024x600 screen): it opens fitted to the screen with a minimum size and
// the game's icon, comes back as the player left it, shows a hand over what
// can be touched, and with no vsync draws no faster than the display, and
// while nothing moves not at all.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/sdl/window.h"
#include "platform/sdl/window_placement.h"
#include "platform/store/store.h"

namespace {

using engine::WindowPlacement;

// An X server for one test: started with -displayfd, which answers with the
// display's number once the server takes clients (no waiting by the clock).
class DesktopWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    server_ = fork();
    ASSERT_GE(server_, 0);
    if (server_ == 0) {
      close(fds[0]);
      const std::string fd = std::to_string(fds[1]);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x600x24", "-nolisten", "tcp", "-noreset",
             static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    std::string number;
    char c = 0;
    while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (number.empty()) GTEST_SKIP() << "no Xvfb on this machine (scripts/setup installs it)";
    setenv("DISPLAY", (":" + number).c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
  void TearDown() override {
    if (server_ > 0) {
      kill(server_, SIGTERM);
      waitpid(server_, nullptr, 0);
    }
  }

  // Runs the window for `frames` frames, calling `each` before every frame's step.
  int run(engine::Engine& game, engine::WindowOptions options, int frames, const std::function<void(int)>& each) {
    int frame = 0;
    const int status = engine::run_window(game, options, [&](float dt) {
      each(frame);
      game.step(dt);
      return ++frame < frames;
    });
    if (status < 0) ADD_FAILURE() << "no window on the X server";
    return status;
  }

  static SDL_Window* window() { return SDL_GL_GetCurrentWindow(); }
  static glm::ivec2 window_size() {
    glm::ivec2 size;
    SDL_GetWindowSize(window(), &size.x, &size.y);
    return size;
  }

  pid_t server_ = -1;
};

// The first words of an X property of the game's window, as xprop reads them.
std::string property(SDL_Window* window, const char* name) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return "";
  const std::string command = "xprop -notype -id " + std::to_string(info.info.x11.window) + " 32c " + name + " 2>&1";
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buffer[256];
    if (fgets(buffer, sizeof buffer, p)) out = buffer;
    pclose(p);
  }
  return out;
}

TEST_F(DesktopWindow, OpensFittedToTheScreenWithAMinimumSizeAndTheIcon) {
  engine::Engine game;
  engine::WindowOptions options;
  options.size = {1600, 1400};  // taller than the screen: START would be out of reach
  options.icon_scene = [](engine::Engine& icon) { icon.create("Nothing"); };  // any scene makes a picture
  glm::ivec2 first{0}, minimum{0}, shrunk{0};
  std::string icon;
  run(game, options, 6, [&](int frame) {
    if (frame == 0) {
      first = window_size();
      SDL_GetWindowMinimumSize(window(), &minimum.x, &minimum.y);
      SDL_SetWindowSize(window(), 200, 150);
    }
    if (frame == 2) shrunk = window_size();
    if (frame == 5) icon = property(window(), "_NET_WM_ICON");
  });
  EXPECT_LE(first.y, 600 * WindowPlacement::kFill) << "the whole window on the screen";
  EXPECT_LE(first.x, 1024);
  EXPECT_NEAR(static_cast<float>(first.x) / static_cast<float>(first.y), 1600.0f / 1400.0f, 0.01f) << "its shape kept";
  EXPECT_EQ(minimum, WindowPlacement::kMinimum);
  EXPECT_GE(shrunk.x, WindowPlacement::kMinimum.x) << "200x150 is unreadable";
  EXPECT_GE(shrunk.y, WindowPlacement::kMinimum.y);
  EXPECT_EQ(icon.rfind("_NET_WM_ICON = 64, 64,", 0), 0u) << icon;
}

TEST_F(DesktopWindow, ComesBackAtTheSizeAndFullScreenThePlayerLeft) {
  engine::EngineConfig config;
  config.settings = std::make_unique<engine::MemoryStore>();
  engine::Engine game(std::move(config));
  engine::WindowOptions options;
  options.size = {640, 400};
  options.remember_placement = true;
  run(game, options, 3, [&](int frame) {
    if (frame == 0) SDL_SetWindowSize(window(), 700, 450);
  });
  EXPECT_EQ(game.settings().get_int("window_width"), 700);
  EXPECT_EQ(game.settings().get_int("window_height"), 450);
  EXPECT_EQ(game.settings().get_int("window_full_screen"), 0);

  glm::ivec2 reopened{0};
  run(game, options, 3, [&](int frame) {
    if (frame == 0) reopened = window_size();
    if (frame == 1) game.display().set_full_screen(true);
  });
  EXPECT_EQ(reopened, glm::ivec2(700, 450));
  EXPECT_EQ(game.settings().get_int("window_full_screen"), 1);
  EXPECT_EQ(game.settings().get_int("window_width"), 700) << "the window's size, not the screen's";

  bool full = false;
  run(game, options, 2, [&](int frame) {
    if (frame == 1) full = game.display().full_screen();
  });
  EXPECT_TRUE(full);

  options.remember_placement = false;  // a size asked for on the command line
  run(game, options, 2, [&](int frame) {
    if (frame == 0) reopened = window_size();
  });
  EXPECT_EQ(reopened, glm::ivec2(640, 400));
}

// The hand follows the mouse over what the game says can be touched; a
// finger changes nothing.
TEST_F(DesktopWindow, TheCursorIsAHandOverWhatCanBeTouched) {
  engine::Engine game;
  bool touchable = false;
  engine::WindowOptions options;
  options.size = {640, 400};
  options.fixed_dt = 1.0f / 60.0f;
  options.touchable = [&] { return touchable; };
  auto push = [](Uint32 type, float x, float y) {
    SDL_Event event{};
    event.type = type;
    if (type == SDL_MOUSEMOTION) {
      event.motion.x = static_cast<int>(x);
      event.motion.y = static_cast<int>(y);
    } else {
      event.tfinger.x = x / 640.0f;
      event.tfinger.y = y / 400.0f;
      event.tfinger.fingerId = 3;
    }
    SDL_PushEvent(&event);
  };
  std::vector<engine::MouseCursor> seen;
  // What each frame pushes before its events are polled, and whether the
  // game calls that place touchable.
  const struct {
    Uint32 event;
    bool touchable;
  } frames[] = {{SDL_MOUSEMOTION, true},  {SDL_MOUSEMOTION, false}, {SDL_MOUSEMOTION, true},
                {SDL_FINGERDOWN, false},  {SDL_FINGERUP, false},     {SDL_MOUSEMOTION, false}};
  // An event pushed in one frame is polled at the start of the next, and
  // the cursor is chosen after that frame's step: entry i shows in frame i + 2.
  run(game, options, 8, [&](int frame) {
    if (frame >= 2) seen.push_back(engine::window_cursor());
    if (frame >= 1 && frame <= 6) touchable = frames[frame - 1].touchable;
    if (frame < 6) push(frames[frame].event, 100.0f + static_cast<float>(frame), 100.0f);
  });
  using engine::MouseCursor;
  EXPECT_EQ(seen, (std::vector<MouseCursor>{MouseCursor::Hand, MouseCursor::Arrow, MouseCursor::Hand, MouseCursor::Hand,
                                            MouseCursor::Hand, MouseCursor::Arrow}));
  EXPECT_EQ(engine::window_cursor(), MouseCursor::Arrow) << "the arrow again once the window is gone";
}

// With a swap that does not wait (vsync off, as Xvfb and some drivers give),
// a picture drawn every frame still comes no faster than the display
// refreshes. The frames are counted against the clock from below only: a
// loaded machine makes them slower, never faster.
TEST_F(DesktopWindow, WithNoVsyncFramesComeNoFasterThanTheDisplayRefreshes) {
  engine::Engine game;
  engine::WindowOptions options;
  options.size = {400, 400};
  options.vsync = false;
  constexpr int kFrames = 40;
  double hz = 60.0;
  Uint64 start = 0, end = 0;
  run(game, options, kFrames + 1, [&](int frame) {
    if (frame == 0) {
      SDL_DisplayMode mode{};
      if (SDL_GetWindowDisplayMode(window(), &mode) == 0 && mode.refresh_rate >= 20) hz = mode.refresh_rate;
      start = SDL_GetPerformanceCounter();
    }
    if (frame == kFrames) end = SDL_GetPerformanceCounter();
    // Something to draw every frame: the window's pixels lost again.
    SDL_Event exposed{};
    exposed.type = SDL_WINDOWEVENT;
    exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
    SDL_PushEvent(&exposed);
  });
  const double seconds = static_cast<double>(end - start) / static_cast<double>(SDL_GetPerformanceFrequency());
  const double rate = kFrames / seconds;
  EXPECT_LE(rate, hz * 1.1) << kFrames << " frames in " << seconds << " s";
}

// Idle, nothing on the screen changes: the window shows its first picture
// (again only if the X server says its pixels were lost) and then draws no
// more, while the game steps on at the display's pace: far fewer pictures
// than the refresh rate allows a screen that changes.
TEST_F(DesktopWindow, WhenNothingMovesTheWindowDrawsAlmostNothing) {
  engine::Engine game;
  game.create("Nothing");
  engine::WindowOptions options;
  options.size = {400, 400};
  options.vsync = false;
  constexpr int kFrames = 40;
  run(game, options, kFrames, [](int) {});
  EXPECT_EQ(game.frame(), kFrames) << "the game stepped every frame";
  EXPECT_GE(engine::window_frames_drawn(), 1) << "the first picture shows";
  EXPECT_LE(engine::window_frames_drawn(), 3) << "of " << kFrames << " frames";
}

}  // namespace
