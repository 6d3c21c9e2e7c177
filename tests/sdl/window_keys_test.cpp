// The window's keys: F11 and Alt+Enter toggle full screen and Escape leaves
// it (the window's own, never the game's); digits, the keypad's digits,
// Enter, Space, Backspace and the arrows reach the game's keyboard, a held
// key repeating only the arrows, and none with Ctrl or Alt, nor during a
// replay (input off).
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <vector>

#include "platform/core/engine.h"
#include "platform/sdl/window.h"

namespace {

using engine::KeyCode;

void push_key(SDL_Keycode key, Uint16 mod = KMOD_NONE, bool repeat = false) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.state = SDL_PRESSED;
  event.key.repeat = repeat ? 1 : 0;
  event.key.keysym.sym = key;
  event.key.keysym.mod = mod;
  SDL_PushEvent(&event);
}

struct Seen {
  std::vector<KeyCode> game_keys;
  std::vector<bool> full_screen;  // after each frame's keys
  int status = 0;
};

// Each entry of `frames` is pushed before one frame's events are polled.
Seen run(const std::vector<std::vector<SDL_Keycode>>& frames, bool input, Uint16 mod = KMOD_NONE, bool repeat = false) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  engine::Engine game;
  Seen out;
  const engine::Connection watch = game.keyboard().observe([&](KeyCode k) { out.game_keys.push_back(k); });
  engine::WindowOptions options;
  options.size = {320, 180};
  options.fixed_dt = 1.0f / 60.0f;
  options.input = input;
  size_t frame = 0;
  out.status = engine::run_window(game, options, [&](float dt) {
    if (frame > 0) out.full_screen.push_back(game.display().full_screen());
    if (frame < frames.size()) {
      for (SDL_Keycode key : frames[frame]) push_key(key, mod, repeat);
    }
    game.step(dt);
    return ++frame <= frames.size() + 1;
  });
  return out;
}

TEST(WindowKeys, FullScreenKeysAreTheWindowsAndTheRestReachTheGame) {
  const Seen plain = run({{SDLK_F11}, {SDLK_ESCAPE}, {SDLK_F11}, {SDLK_F11},
                         {SDLK_4, SDLK_KP_7, SDLK_KP_0, SDLK_BACKSPACE, SDLK_RETURN, SDLK_KP_ENTER, SDLK_SPACE,
                          SDLK_LEFT, SDLK_RIGHT, SDLK_UP, SDLK_DOWN, SDLK_a, SDLK_TAB}},
                        true);
  if (plain.status < 0) GTEST_SKIP() << "no GL context on this machine";
  EXPECT_EQ(plain.full_screen, (std::vector<bool>{true, false, true, false, false, false}));
  EXPECT_EQ(plain.game_keys, (std::vector<KeyCode>{KeyCode::D4, KeyCode::D7, KeyCode::D0, KeyCode::Backspace,
                                                   KeyCode::Enter, KeyCode::Enter, KeyCode::Space, KeyCode::Left,
                                                   KeyCode::Right, KeyCode::Up, KeyCode::Down}));

  const Seen alt = run({{SDLK_RETURN}, {SDLK_5}, {SDLK_RETURN}}, true, KMOD_LALT);
  EXPECT_EQ(alt.full_screen, (std::vector<bool>{true, true, false, false}));
  EXPECT_TRUE(alt.game_keys.empty()) << "Alt+Enter is the window's; Alt+5 nobody's";

  const Seen ctrl = run({{SDLK_5, SDLK_RETURN}}, true, KMOD_LCTRL);
  EXPECT_TRUE(ctrl.game_keys.empty());

  const Seen held = run({{SDLK_RETURN, SDLK_SPACE, SDLK_3, SDLK_UP, SDLK_LEFT, SDLK_F11}}, true, KMOD_NONE, true);
  EXPECT_EQ(held.game_keys, (std::vector<KeyCode>{KeyCode::Up, KeyCode::Left})) << "only the arrows repeat";
  EXPECT_EQ(held.full_screen, (std::vector<bool>{false, false})) << "a held F11 toggles once, on its first press";

  const Seen replay = run({{SDLK_5, SDLK_RETURN, SDLK_F11}, {SDLK_ESCAPE}}, false);
  EXPECT_TRUE(replay.game_keys.empty()) << "a replay's keys come from its recording";
  EXPECT_EQ(replay.full_screen, (std::vector<bool>{true, false, false}));
}

}  // namespace
