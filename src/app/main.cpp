/*
 * Starts the program through run_cli, whose result is the exit code. A build with window support
 * also passes it a callback that opens a window.
 */
#include "app/cli.h"
#include "app/game_setup.h"
#include "app/touchable.h"
#include "platform/core/engine.h"
#include "scenes/app_icon.h"

#ifdef BANKDAY_HAS_WINDOW
#include "platform/sdl/window.h"
#endif

int main(int argc, char** argv) {
#ifdef BANKDAY_HAS_WINDOW
  auto window = [](engine::Engine& e, const bankday::WindowRequest& r, const std::function<bool(float)>& tick) {
    engine::WindowOptions options;
    options.size = r.size;
    options.screenshot_path = r.screenshot_path;
    options.screenshot_frame = r.screenshot_frame;
    options.fixed_dt = r.fixed_dt;
    options.max_frames = r.max_frames;
    options.input = r.input;
    options.remember_placement = r.remember_placement;
    options.touchable = [&e] { return bankday::touchable_at_pointer(e); };
    // The icon scene is an extra scene, so this engine needs setup_game; after setup_levels alone
    // the name would not be registered.
    options.icon_scene = [](engine::Engine& icon) {
      bankday::setup_game(icon);
      icon.load_scene_now(scenes::kAppIconScene);
    };
    return engine::run_window(e, options, tick);
  };
  return bankday::run_cli(argc, argv, window);
#else
  return bankday::run_cli(argc, argv);
#endif
}
