// The bankday command line: parses the options and runs the game headless,
// in a window, as a JSON line driver or as an autoplay bot.
#pragma once

#include <functional>
#include <glm/vec2.hpp>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace bankday {

struct Options {
  bool headless = false;
  std::string scene;  // build index or scene name; empty: the boot scene
  std::optional<unsigned long long> seed;
  std::optional<std::string> store_dir;
  long long frames = -1;
  float dt = 1.0f / 60.0f;
  bool driver = false;
  bool autoplay = false;
  bool clumsy = false;  // autoplay as a hurried first-timer
  std::string screenshot;
  glm::ivec2 size{1280, 720};
  bool size_given = false;
  std::string record;  // write a recording of the run into this file
  std::string replay;  // play this recording back
  bool help = false;
};

// Parses argv[1..]; on a bad argument returns nullopt and sets error to a
// one-line message naming the argument.
std::optional<Options> parse_options(const std::vector<std::string>& args, std::string& error);
std::string usage();
// The scenes --scene accepts: "0 Boot, 1 MoneySorting, showcase" (build
// index and name, then the scenes reachable by name only).
std::string scene_names();

// How a run goes, from what the command line asks and what the machine offers.
struct ModeInputs {
  bool headless = false;         // --headless
  bool driver = false;           // --driver
  bool autoplay = false;         // --autoplay
  bool screenshot = false;       // --screenshot
  bool frames_given = false;     // --frames
  bool window_build = false;     // this executable can open a window
  bool display = false;          // there is a display to open it on
  bool bot_plays_start = false;  // autoplay has a bot for the start scene
};
struct RunMode {
  bool window = false;    // in a window (else headless, or the driver with `driver`)
  bool driver = false;    // the JSON line driver
  bool autoplay = false;  // a bot plays
  // A window was wanted and there is none: the run goes on headless and says
  // so (with autoplay when a bot plays the start scene and nothing else was asked).
  bool no_display = false;
};
RunMode choose_mode(const ModeInputs& in);

// What the window backend is asked to do; the native executable provides it.
struct WindowRequest {
  glm::ivec2 size{1280, 720};
  std::string screenshot_path;
  long long screenshot_frame = 1;
  float fixed_dt = 0.0f;  // 0: real frame time
  long long max_frames = -1;
  bool input = true;  // false: the window's mouse and touch do not reach the game (a replay)
  bool remember_placement = false;  // the player's own game: open as the last launch was left
};
using WindowRunner =
    std::function<int(engine::Engine&, const WindowRequest&, const std::function<bool(float dt)>& tick)>;

int run_cli(int argc, char** argv, const WindowRunner& window = nullptr);

}  // namespace bankday
