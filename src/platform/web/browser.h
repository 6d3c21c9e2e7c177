// The browser's frame loop: steps the game once per display refresh with the
// real frame time, feeds the single pointer from touch, pen and mouse, pauses
// while the tab is hidden (saving the store first) and draws each frame. A
// readable message replaces a blank page when WebGL2 is missing or lost.
#pragma once

#include "platform/base/callback.h"

namespace engine {
class Engine;
}

namespace engine::web {

// Play: the game's screen is the page's canvas and the player's pointer
// reaches the game. Watch (a replay): the game sets its own screen size, the
// drawing buffer follows it and the page shows it scaled to fit; the
// player's pointer is dropped.
enum class BrowserMode { Play, Watch };

// Starts the loop and returns to the browser, which then calls it every
// frame; tick(dt) steps the game. Returns false when there is no WebGL2.
bool run_browser(Engine& engine, Callback<void(float dt)> tick, BrowserMode mode = BrowserMode::Play);

// Shows a message over the canvas (the shell page's message box).
void show_message(const char* text);

}  // namespace engine::web
