/*
 * Turns the command line into a run of the game. parse_options fills an Options; a replay then
 * goes its own way through run_replay, while other runs get a mode from choose_mode, an engine
 * with its seed and stores, a start scene, and then the driver, the window or the headless loop.
 * The engine is set up before the recorder is made, and the recorder before the scene loads.
 * Status 2 stands for a request that cannot be carried out as given and 1 for a run that failed; a
 * window's own status can be passed on as well.
 */
#include "app/cli.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <thread>

#include "app/autoplay.h"
#include "app/driver.h"
#include "app/game_setup.h"
#include "app/bots/bots.h"
#include "app/level_table.h"
#include "app/recording.h"
#include "app/store_setup.h"
#include "platform/base/log.h"
#include "platform/core/engine.h"

namespace bankday {
namespace {

// Accepts the text only when strtoll consumes it whole, so "12x" fails at the 'x'. A number that
// does not fit sets errno, which is cleared first because strtoll leaves an old value there on
// success. A sign or leading blanks do pass, so callers that mind must check for themselves. `out`
// may be changed even when the answer is false.
bool parse_int(const std::string& s, long long& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  errno = 0;
  out = std::strtoll(s.c_str(), &end, 10);
  return errno == 0 && end && *end == '\0';
}

// Looks only at how far strtof got, not at errno: "1e99" comes back as infinity and "nan" as a
// NaN, and the caller's range check has to turn both away.
bool parse_float(const std::string& s, float& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  out = std::strtof(s.c_str(), &end);
  return end && *end == '\0';
}

}  // namespace

std::string scene_names() {
  std::string text;
  int index = 0;
  for (const SceneEntry& scene : build_list_table()) {
    text += (text.empty() ? "" : ", ") + std::to_string(index++) + " " + std::string(scene.name);
  }
  // The extras put a separator in front without a test, which counts on the build list having at
  // least one entry.
  for (const SceneEntry& scene : extra_scene_table()) text += ", " + std::string(scene.name);
  return text;
}

std::string usage() {
  return "usage: bankday [options]\n"
         "  --headless         no window; fixed frame step\n"
         "  --scene N|NAME     start at build index N (or a scene by name) instead of the boot scene;\n"
         "                     scenes: " + scene_names() + "\n"
         "  --seed N           seed of the random source\n"
         "  --store DIR        keep the progress store in DIR (also: BANKDAY_STORE)\n"
         "  --frames N         stop after N frames\n"
         "  --dt S             fixed frame step in seconds (default 1/60)\n"
         "  --driver           read JSON commands on stdin, answer JSON lines on stdout\n"
         "  --autoplay         a bot plays every level once, then the game exits\n"
         "  --clumsy           with --autoplay: the bots play as a hurried first-timer (off-target taps,\n"
         "                     double taps, flicks, stray taps, a screen turn); --seed picks the hand\n"
         "  --screenshot FILE  render a frame (--frames, default 1) of the scene into a PNG and exit\n"
         "  --size WxH         window or screenshot size in pixels (default 1280x720)\n"
         "  --record FILE      write a recording of the run (seed, screen, pointer, frame times) into FILE\n"
         "  --replay FILE      play a recording back, then print the store and the scene's hash\n"
         "  --help             this text\n";
}

// Walks the arguments once; a repeated option overwrites the earlier value. Each branch checks its
// own value on the spot, while combinations are judged after the loop, so the order of the options
// does not matter. --help is only noted here, so the rest of the line must still parse before
// run_cli prints the text.
std::optional<Options> parse_options(const std::vector<std::string>& args, std::string& error) {
  Options o;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument whatever it looks like: in `--store --headless` the directory is
    // "--headless". Advancing i here keeps the loop from reading the value again as an option.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        error = "option " + a + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string v;
    long long n = 0;
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--driver") {
      o.driver = true;
    } else if (a == "--autoplay") {
      o.autoplay = true;
    } else if (a == "--clumsy") {
      o.clumsy = true;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--scene") {
      if (!value(o.scene)) return std::nullopt;
      if (o.scene.empty()) {
        error = "--scene needs a build index or a scene name";
        return std::nullopt;
      }
    } else if (a == "--seed") {
      if (!value(v)) return std::nullopt;
      // Zero is a valid seed. parse_int reads a signed number, so a seed above 9223372036854775807
      // is refused although the field is unsigned.
      if (!parse_int(v, n) || n < 0) {
        error = "--seed needs a non-negative integer, not '" + v + "'";
        return std::nullopt;
      }
      o.seed = static_cast<unsigned long long>(n);
    } else if (a == "--store") {
      if (!value(v)) return std::nullopt;
      if (v.empty()) {
        error = "--store needs a directory";
        return std::nullopt;
      }
      o.store_dir = v;
    } else if (a == "--frames") {
      if (!value(v)) return std::nullopt;
      // 0 stays distinct from the default -1, which means no limit: with --frames 0 the headless
      // loop runs no frame at all.
      if (!parse_int(v, n) || n < 0) {
        error = "--frames needs a non-negative integer, not '" + v + "'";
        return std::nullopt;
      }
      o.frames = n;
    } else if (a == "--dt") {
      if (!value(v)) return std::nullopt;
      // Written as !(dt > 0) so that a NaN fails too, where dt <= 0 would let it pass. Infinity is
      // stopped by the upper bound, and exactly 1 is allowed.
      if (!parse_float(v, o.dt) || !(o.dt > 0.0f) || o.dt > 1.0f) {
        error = "--dt needs seconds between 0 and 1, not '" + v + "'";
        return std::nullopt;
      }
    } else if (a == "--screenshot") {
      if (!value(o.screenshot)) return std::nullopt;
      if (o.screenshot.empty()) {
        error = "--screenshot needs a file name";
        return std::nullopt;
      }
    } else if (a == "--record" || a == "--replay") {
      std::string& file = a == "--record" ? o.record : o.replay;
      if (!value(file)) return std::nullopt;
      if (file.empty()) {
        error = a + " needs a file name";
        return std::nullopt;
      }
    } else if (a == "--size") {
      if (!value(v)) return std::nullopt;
      const size_t x = v.find('x');
      long long w = 0, h = 0;
      // Digits only on each side: no sign, no space, nothing after (and no
      // overflow: parse_int refuses what does not fit).
      auto digits = [](const std::string& s) {
        return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
      };
      // Splits at the first 'x': "1280x720" gives "1280" and "720". Without an 'x' both halves are
      // empty and fail digits(); in "12x34x56" the second half is "34x56" and fails as well. The
      // digit tests run first, so w and h are parsed before their bounds are compared.
      const std::string ws = x == std::string::npos ? "" : v.substr(0, x), hs = x == std::string::npos ? "" : v.substr(x + 1);
      if (!digits(ws) || !digits(hs) || !parse_int(ws, w) || !parse_int(hs, h) || w < 16 || h < 16 || w > 8192 ||
          h > 8192) {
        error = "--size needs WIDTHxHEIGHT (16..8192 each), not '" + v + "'";
        return std::nullopt;
      }
      o.size = {static_cast<int>(w), static_cast<int>(h)};
      o.size_given = true;
    } else {
      error = "unknown argument '" + a + "'";
      return std::nullopt;
    }
  }
  if (o.clumsy && !o.autoplay) {
    error = "--clumsy is a way for --autoplay to play; give --autoplay too";
    return std::nullopt;
  }
  if (o.driver && o.autoplay) {
    error = "--driver and --autoplay cannot be used together";
    return std::nullopt;
  }
  if (o.driver && !o.record.empty()) {
    error = "--driver and --record cannot be used together";
    return std::nullopt;
  }
  // `o.seed` asks whether a seed was given, not what it is, so --seed 0 is refused here like any
  // other, and so is --frames 0. --clumsy needs no mention, since the check above already ties it
  // to --autoplay.
  if (!o.replay.empty() && (o.driver || o.autoplay || o.seed || !o.scene.empty() || o.frames >= 0 ||
                            !o.record.empty() || !o.screenshot.empty() || o.size_given)) {
    error = "--replay plays the recording's own seed, scene, size and frames: it takes only --headless and --store";
    return std::nullopt;
  }
  return o;
}

namespace {

// The scene --scene names (a build index or a name; empty: the boot scene), or null.
const SceneEntry* start_scene(const std::string& scene) {
  const auto& list = build_list_table();
  if (scene.empty()) return &list.front();
  long long index = 0;
  // Text that is a whole number is taken as an index and never falls back to a name lookup; -1 or
  // the size of the list gives null.
  if (parse_int(scene, index)) {
    return index >= 0 && index < static_cast<long long>(list.size()) ? &list[static_cast<size_t>(index)] : nullptr;
  }
  return scene_entry(scene);
}

// Only asks whether one of the variables is set, even to an empty text. Nothing is opened, so both
// callers still handle a window that fails to open.
bool has_display() { return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY"); }

// Blocks until a quit command or the end of stdin. Commands that fail are answered on stdout, so
// they do not change the status.
int run_driver(engine::Engine& e, const Options& o) {
  Driver driver(e, o.dt);
  driver.serve(std::cin, std::cout);
  return 0;
}

int finish_autoplay(const Autoplay& bot) {
  if (bot.succeeded()) return 0;
  std::fprintf(stderr, "%s\n", bot.failure().c_str());
  return 1;
}

// One frame of the game, noted in the recording when there is one.
void step_game(engine::Engine& e, Recorder* recorder, float dt) {
  // The recorder takes the frame instead of the engine, not in addition to it, so that each turn
  // of a loop asks for one step.
  if (recorder) recorder->step(dt);
  else e.step(dt);
}

// Null means that no bot plays, and the callers test for it. run_cli passes the engine's own seed,
// so one --seed value fixes both the game and the clumsy hand.
std::unique_ptr<Autoplay> make_autoplay(engine::Engine& e, const Options& o, uint64_t seed) {
  if (!o.autoplay) return nullptr;
  auto bot = std::make_unique<Autoplay>(e);
  if (o.clumsy) bot->set_clumsy(seed);
  return bot;
}

// Ends at the frame limit or when the bot's tick returns false. With neither a limit nor a bot,
// the loop goes on until the process is stopped from outside.
int run_headless(engine::Engine& e, const Options& o, Recorder* recorder, uint64_t seed) {
  std::unique_ptr<Autoplay> bot = make_autoplay(e, o, seed);
  const bool paced = !bot && o.frames < 0;  // a plain headless game runs in real time until stopped
  auto next = std::chrono::steady_clock::now();
  for (long long f = 0; o.frames < 0 || f < o.frames; ++f) {
    // The bot acts before the frame is stepped; once tick returns false, no further frame runs.
    if (bot && !bot->tick()) break;
    step_game(e, recorder, o.dt);
    if (paced) {
      // Moves the previous deadline on rather than starting from the current time, so a slow frame
      // is made up by shorter sleeps after it and the pace does not drift. The default step of
      // 1/60 s is cut to 16666 microseconds.
      next += std::chrono::microseconds(static_cast<long long>(o.dt * 1e6));
      std::this_thread::sleep_until(next);
    }
  }
  if (bot) {
    // With a bot, --frames is a cap and not a goal: running out of frames before the bot has
    // finished counts as a failure.
    if (!bot->finished()) {
      const std::string hand = o.clumsy ? " (clumsy play, seed " + std::to_string(seed) + ")" : "";
      std::fprintf(stderr, "autoplay: stopped after %lld frames before every level was played%s\n", o.frames, hand.c_str());
      return 1;
    }
    return finish_autoplay(*bot);
  }
  return 0;
}

// Writes the recording; a file that cannot be written fails the run.
int finish_recording(engine::Engine& e, const Options& o, const Recorder& recorder, int status) {
  FILE* f = std::fopen(o.record.c_str(), "wb");
  const std::string text = recorder.text();
  bool written = f && std::fwrite(text.data(), 1, text.size(), f) == text.size();
  // Buffered bytes may reach the disk only on closing, so a full disk can first show up here.
  // Ignoring the result of fclose would report a cut-off recording as written.
  if (f && std::fclose(f) != 0) written = false;
  if (!written) {
    std::fprintf(stderr, "bankday: could not write the recording %s\n", o.record.c_str());
    return 1;
  }
  // run_replay prints the same kind of summary at its end, so the output of a run can be compared
  // with that of its replay.
  std::fputs(run_summary(e).c_str(), stdout);
  return status;
}

// What a path names when it is no file a recording can be read from, or
// nothing for a regular file.
const char* not_regular(mode_t mode) {
  if (S_ISREG(mode)) return nullptr;
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  return "not a regular file";
}

// Reads a recording from a regular file of at most Recording::kMaxBytes, line
// by line; `error` says what is wrong (a FIFO is never waited on).
std::optional<Recording> read_recording_file(const std::string& path, std::string& error) {
  // O_NONBLOCK makes the open of a FIFO without a writer return at once, where a plain read-only
  // open would wait for one. It makes no difference to reading a regular file.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  struct stat st{};
  // fstat asks about the opened descriptor, not the path, so the file that is checked is the same
  // one that is read below, even if the path is replaced in between.
  if (fd < 0 || ::fstat(fd, &st) != 0) {
    error = "cannot read the recording " + path + (fd < 0 ? std::string(": ") + std::strerror(errno) : "");
    if (fd >= 0) ::close(fd);
    return std::nullopt;
  }
  if (const char* what = not_regular(st.st_mode)) {
    error = path + " is " + what + ", not a recording file";
  } else if (st.st_size > Recording::kMaxBytes) {
    error = path + " is " + std::to_string(st.st_size) + " bytes; a recording is at most " +
            std::to_string(Recording::kMaxBytes >> 20) + " MiB";
  }
  // `error` doubles as the flag for a refused file, so the caller must pass it in empty; a
  // leftover text would make a good file fail.
  if (!error.empty()) {
    ::close(fd);
    return std::nullopt;
  }
  // From here on the FILE owns the descriptor and fclose closes both. Only when fdopen fails must
  // fd still be closed by hand.
  std::FILE* in = ::fdopen(fd, "rb");
  if (!in) {
    ::close(fd);
    error = "cannot read the recording " + path;
    return std::nullopt;
  }
  std::string why;
  std::optional<Recording> recording = read_recording(in, why);
  std::fclose(in);
  if (!recording) error = path + ": " + why;
  return recording;
}

// A long headless replay says how far it is, every this many frames.
constexpr long long kProgressEvery = 36000;

int run_replay(const Options& o, const WindowRunner& window) {
  std::string error;
  std::optional<Recording> recording = read_recording_file(o.replay, error);
  if (!recording) {
    std::fprintf(stderr, "bankday: %s\n", error.c_str());
    return 2;
  }
  warn_if_other_build(*recording);
  engine::EngineConfig config;
  config.seed = recording->seed;
  config.screen_size = recording->screen;
  // The recording brings the stores it started from; the player's stay untouched
  // unless --store names where to keep the replay's.
  config.store = o.store_dir ? make_store(o.store_dir) : std::make_unique<engine::MemoryStore>();
  config.settings = o.store_dir ? make_settings_store(o.store_dir) : std::make_unique<engine::MemoryStore>();
  engine::Engine e(std::move(config));
  setup_game(e);
  // The recording is moved away here, so the seed, screen and stores had to be read from it above,
  // and later lines go through replay.recording().
  Replay replay(std::move(*recording));
  if (!replay.start(e)) {
    std::fprintf(stderr, "bankday: %s: the start scene '%s' is not a scene\n", o.replay.c_str(),
                 shortened(replay.recording().scene).c_str());
    return 2;
  }
  // -1 means not replayed yet. It stays so when no window is tried, and a window that fails to
  // open also answers below zero, so the one headless loop below serves both cases.
  int status = -1;
  if (window && !o.headless && has_display()) {
    WindowRequest request;
    request.size = replay.recording().screen;
    request.input = false;
    // The window's frame time is dropped, because the recording brings its own: a slow display
    // makes the replay take longer but does not change its steps.
    status = window(e, request, [&](float) { return replay.step(e); });
    if (status < 0) std::fprintf(stderr, "bankday: could not open a window; replaying headless\n");
  }
  if (status < 0) {
    const long long end = replay.recording().end_frame;
    while (replay.step(e)) {
      // Multiplying before dividing keeps the integer percentage useful: at frame 72000 of 100000
      // it prints 72%. The test against `end` leaves out the last frame, and frames past it, and
      // keeps the divisor above zero.
      if (e.frame() % kProgressEvery == 0 && e.frame() < end) {
        std::fprintf(stderr, "bankday: replayed %lld of %lld frames (%lld%%)\n", e.frame(), end, e.frame() * 100 / end);
      }
    }
    status = 0;
  }
  std::fputs(run_summary(e).c_str(), stdout);
  return status;
}

}  // namespace

// Depends on nothing but its inputs, so run_cli can call it a second time with `display` cleared
// when the window turns out not to open.
RunMode choose_mode(const ModeInputs& in) {
  RunMode m;
  m.driver = in.driver;
  const bool window_wanted = !in.headless && !in.driver;
  // A screenshot takes the window path even with --headless or without a display, since that is
  // where its picture is made. A game needs both the wish for a window and a display.
  m.window = in.window_build && (in.screenshot || (window_wanted && in.display));
  m.autoplay = in.autoplay;
  // Without a window the game plays itself headless rather than doing
  // nothing, where a bot can play the start scene; any other scene simply
  // runs headless until stopped.
  m.no_display = window_wanted && !m.window && !in.screenshot;
  // Giving --frames counts as asking for a plain run of that length, so no bot steps in then.
  if (m.no_display && !in.autoplay && !in.frames_given) m.autoplay = in.bot_plays_start;
  return m;
}

int run_cli(int argc, char** argv, const WindowRunner& window) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  auto parsed = parse_options(args, error);
  if (!parsed) {
    std::fprintf(stderr, "bankday: %s\n%s", error.c_str(), usage().c_str());
    return 2;
  }
  Options o = *parsed;
  if (o.help) {
    std::fputs(usage().c_str(), stdout);
    return 0;
  }
  if (!o.replay.empty()) return run_replay(o, window);

  if (!o.screenshot.empty() && !window) {
    std::fprintf(stderr, "bankday: --screenshot needs the window build (SDL2 + OpenGL ES)\n");
    return 2;
  }
  // Resolved before the stores and the engine are made, so a mistyped scene ends the run without
  // opening the player's progress.
  const SceneEntry* start = start_scene(o.scene);
  if (!start) {
    std::fprintf(stderr, "bankday: --scene '%s' is not a scene; the scenes are: %s\n%s", o.scene.c_str(),
                 scene_names().c_str(), usage().c_str());
    return 2;
  }
  ModeInputs asked{.headless = o.headless,
                   .driver = o.driver,
                   .autoplay = o.autoplay,
                   .screenshot = !o.screenshot.empty(),
                   .frames_given = o.frames >= 0,
                   .window_build = window != nullptr,
                   .display = has_display(),
                   .bot_plays_start = bot_for(start->name) != nullptr};
  const RunMode mode = choose_mode(asked);
  // From here `o` says what was chosen while `asked` keeps what was requested. The notice about
  // the missing display compares the two to tell a bot the player asked for from one that stepped
  // in.
  o.autoplay = mode.autoplay;

  engine::EngineConfig config;
  // Without --seed only a windowed run that is no screenshot draws its seed from the clock. The
  // others use 1, so they start the same way at each launch.
  config.seed = o.seed ? *o.seed
                       : (mode.window && o.screenshot.empty()
                              ? static_cast<unsigned long long>(std::chrono::system_clock::now().time_since_epoch().count())
                              : 1ull);
  // A screenshot is the same picture wherever it is taken: unless --store
  // names one, it starts from empty stores of its own (money 0, day 1, sound
  // on), and never takes the player's store over from a game that is playing.
  const bool own_stores = !o.screenshot.empty() && !o.store_dir;
  config.store = own_stores ? std::make_unique<engine::MemoryStore>() : make_store(o.store_dir);
  config.settings = own_stores ? std::make_unique<engine::MemoryStore>() : make_settings_store(o.store_dir);
  if (mode.window && !o.size_given && o.screenshot.empty()) config.screen_size = {1280, 720};
  if (!o.screenshot.empty() || o.size_given) config.screen_size = o.size;
  // Copied out because the next line moves config into the engine, while the recorder and the bot
  // still need the seed.
  const uint64_t seed = config.seed;
  engine::Engine e(std::move(config));
  setup_game(e);
  std::unique_ptr<Recorder> recorder = o.record.empty() ? nullptr : std::make_unique<Recorder>(e, seed);
  e.load_scene_now(start->name);
  // Takes the name from the engine after the load, so a scene given by index, or not given at all,
  // is still recorded by name.
  if (recorder) recorder->set_start_scene(e.active_scene_name());
  if (mode.no_display && !asked.autoplay && !asked.frames_given) {
    if (mode.autoplay) {
      std::fprintf(stderr, "bankday: no display found; playing headless with autoplay\n");
    } else {
      std::fprintf(stderr, "bankday: no display found; running scene '%s' headless (no bot plays it)\n",
                   e.active_scene_name().c_str());
    }
  }

  // Tested before the window, because --screenshot sets mode.window even when --driver is given.
  // There is no recording to finish here: parse_options refuses --record with --driver.
  if (mode.driver) return run_driver(e, o);

  if (mode.window) {
    WindowRequest request;
    request.size = o.size;
    request.screenshot_path = o.screenshot;
    // For a screenshot --frames picks the frame to capture, with 0 or no value meaning the first,
    // and max_frames is left without a limit. For a game the same number is the limit.
    request.screenshot_frame = o.frames > 0 ? o.frames : 1;
    // A fixed step keeps pictures and bot runs independent of the machine's speed; a person's game
    // gets 0 and so runs on real time.
    request.fixed_dt = (!o.screenshot.empty() || o.autoplay) ? o.dt : 0.0f;
    request.max_frames = o.screenshot.empty() ? o.frames : -1;
    // A size asked for on the command line is that launch's own.
    request.remember_placement = o.screenshot.empty() && !o.autoplay && !o.size_given;
    std::unique_ptr<Autoplay> bot = make_autoplay(e, o, seed);
    const int status = window(e, request, [&](float dt) {
      if (bot && !bot->tick()) return false;
      step_game(e, recorder.get(), dt);
      return true;
    });
    // A screenshot of the bots' play ends on its frame, the run unfinished:
    // the picture's status is the answer then.
    if (status >= 0) {
      const int result = bot && o.screenshot.empty() ? finish_autoplay(*bot) : status;
      return recorder ? finish_recording(e, o, *recorder, result) : result;
    }
    std::fprintf(stderr, "bankday: could not open a window; playing headless\n");
    // There is no headless way to make the picture, so a screenshot fails here instead of falling
    // through to a game.
    if (!o.screenshot.empty()) return 1;
    // Works the mode out again as if there were no display, which lets a bot step in for the start
    // scene. The engine, its loaded scene and the recorder carry on as they are; the bot made for
    // the window is gone with its block, and run_headless makes its own.
    asked.display = false;
    o.autoplay = choose_mode(asked).autoplay;
  }
  const int status = run_headless(e, o, recorder.get(), seed);
  return recorder ? finish_recording(e, o, *recorder, status) : status;
}

}  // namespace bankday
