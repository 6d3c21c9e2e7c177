// The bankday command line: parses the options and runs the game headless,
// in a window, as a driver or as an autoplay bot.
#pragma once

namespace bankday {
int run_cli(int argc, char** argv);
}
