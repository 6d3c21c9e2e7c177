// Recordings: the text format round trip, malformed files named by line, a
// replay's frame times and screens, and a recorded autoplay run that replays
// to the same log, store and scene.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>

#include "app/game_setup.h"
#include "app/recording.h"
#include "platform/core/engine.h"
#include "support/log_capture.h"

namespace {

using bankday::Recording;
using Kind = Recording::Kind;

// What one run of the game left behind. The initial -1 is no exit code a process can give, since
// WEXITSTATUS yields 0 to 255.
struct Ran {
  std::string out, err;
  int status = -1;
};

// Binary mode keeps the bytes as written, since callers compare whole outputs. A file that cannot
// be opened reads as an empty string.
std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Runs the game with these arguments; stdout and stderr apart.
Ran run_game(const std::string& dir, const std::string& args) {
  Ran r;
  // Each run in the same directory overwrites these two files, so their contents are copied into
  // the result before returning.
  const std::string out = dir + "/out", err = dir + "/err";
  // The shell does the redirection and splits the arguments at spaces, so a path in args must hold
  // no spaces or shell characters.
  const std::string command = std::string(BANKDAY_BINARY) + " " + args + " >" + out + " 2>" + err;
  r.status = WEXITSTATUS(std::system(command.c_str()));
  r.out = slurp(out);
  r.err = slurp(err);
  return r;
}

std::string temp_dir() {
  // mkdtemp edits this local array; the name is copied into the returned string before the array
  // goes. On failure the tests work in /tmp itself.
  char dir[] = "/tmp/bankday-recording-XXXXXX";
  return mkdtemp(dir) ? dir : "/tmp";
}

// The log without the bots' own lines (a replay has no bot to say them).
std::string game_log(const std::string& err) {
  // Every kept line gets a newline, even a last one that had none, so two logs passed through here
  // compare alike.
  std::istringstream in(err);
  std::string line, out;
  while (std::getline(in, line)) {
    if (line.find("Autoplay:") == std::string::npos) out += line + "\n";
  }
  return out;
}

// A recording with each kind of event and awkward values: a name with a space, a text with a
// percent sign and a newline, negative numbers, and floats such as 1e-7 that a fixed number of
// decimals would lose. Events stand in frame order, several sharing a frame.
Recording sample() {
  Recording r;
  r.build = "0.1.0";
  // Odd and above 2^53, so a seed that passed through a double on its way would come back changed.
  r.seed = 18446744073709551ull;
  r.screen = {844, 390};
  r.scene = "MoneySorting";
  r.store = {{"money", 210}, {"name with space", std::string("a b%c\nd")}, {"neg", -5}};
  r.settings = {{"muted", 1}};
  r.events = {{0, Kind::Dt, {1.0f / 60.0f, 0.0f}, {}},
              {3, Kind::Down, {0.1f, 389.999f}, {}},
              {3, Kind::Move, {-12.5f, 1e-7f}, {}},
              {4, Kind::Up, {843.0f, 0.0f}, {}},
              {4, Kind::Screen, {390.0f, 844.0f}, {}},
              {5, Kind::Key, {}, {}, engine::KeyCode::Backspace},
              {5, Kind::Key, {}, {}, engine::KeyCode::D7},
              {9, Kind::Dt, {0.0331234f, 0.0f}, {}},
              {10, Kind::Load, {}, "SmsHack"},
              {10, Kind::Hold, {}, "SmsHack"}};
  // The traits are set by field name after construction. The event goes last because its frame,
  // 11, is the highest, and the end at 12 lies beyond it.
  Recording::Event traits{11, Kind::Traits, {}, {}};
  traits.traits = {2.625f, {0.0f, 88.5f, 0.0f, 44.0f}, true};
  r.events.push_back(traits);
  r.end_frame = 12;
  return r;
}

TEST(Recording, FormatRoundTripsEveryKindOfLine) {
  const Recording r = sample();
  const std::string text = bankday::format_recording(r);
  std::string error;
  const auto back = bankday::parse_recording(text, error);
  // An assertion, not an expectation, because the next line dereferences the result.
  ASSERT_TRUE(back) << error << "\n" << text;
  EXPECT_EQ(*back, r) << text;
  // Formatting the parsed copy must give the same bytes, so a recording can be read and written
  // again without drifting.
  EXPECT_EQ(bankday::format_recording(*back), text);
  // One event a line: the header's six lines, five stored values, the events, the end.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 5 + 4 + 11 + 1);
  EXPECT_NE(text.find("\nload 10 SmsHack\nhold 10 SmsHack\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\nkey 5 backspace\nkey 5 7\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\ntraits 11 2.625 0 88.5 0 44 1\n"), std::string::npos) << text;
}

TEST(Recording, MalformedFilesNameTheirLine) {
  const std::string good = bankday::format_recording(sample());
  // Each text is valid up to the line its error names, and the error holds only the telling part
  // of the message. The gap cases sit on the limit: after an event on frame 100 the last end
  // allowed is 100 + 216000 = 216100, so 216101 is refused. Cutting the good text at its last
  // "end" removes just the closing line.
  struct Case {
    std::string text;
    std::string error;
  } cases[] = {
      {"", "line 0: an empty file is not a recording"},
      {"hello\n", "line 1: not a recording"},
      {"bankday-recording 9\n", "line 1: recording format 9 is not 1"},
      {"bankday-recording 1\nseed -3\n", "line 2: seed takes a non-negative integer"},
      {"bankday-recording 1\nseed 1\nsize 10 390\n", "line 3: size takes"},
      {"bankday-recording 1\nseed 1\nsize 844 390\ndown 5 1 2\ndown 4 1 2\n", "line 5: down needs a frame number"},
      {"bankday-recording 1\nseed 1\nsize 844 390\ndown 5 1\n", "line 4: down takes a frame and x, y"},
      {"bankday-recording 1\nseed 1\nsize 844 390\nmove 5 nan 2\n", "line 4: move takes"},
      {"bankday-recording 1\nseed 1\nsize 844 390\ndt 5 0\n", "line 4: dt takes"},
      {"bankday-recording 1\nseed 1\nsize 844 390\njump 5\n", "line 4: unknown line 'jump'"},
      {"bankday-recording 1\nseed 1\nsize 844 390\ntraits 5 0 0 0 0 0 0\n", "line 4: traits takes"},
      {"bankday-recording 1\nseed 1\nsize 844 390\ntraits 5 2 0 0 0 0 2\n", "line 4: traits takes"},
      {"bankday-recording 1\nseed 1\nsize 844 390\nkey 5 f11\n", "line 4: key takes a frame and a key"},
      {"bankday-recording 1\nseed 1\nsize 844 390\nkey 5\n", "line 4: key takes a frame and a key"},
      {"bankday-recording 1\nseed 1\nsize 844 390\nhold 5\n", "line 4: hold takes a frame and a scene name"},
      {"bankday-recording 1\nseed 1\nsize 844 390\nstore k text %4\n", "line 4: a malformed %XX escape"},
      {"bankday-recording 1\nseed 1\nsize 844 390\nstore k int 1x\n", "line 4: '1x' is not an int"},
      {"bankday-recording 1\nseed 1\nsize 844 390\nend 3\ndown 3 1 1\n", "line 5: nothing may follow"},
      {good.substr(0, good.rfind("end")), "stops before its \"end\" line"},
      {"bankday-recording 1\nsize 844 390\nend 3\n", "the header lacks its seed or size"},
      // Ends and events far past the line before: a replay that would run for days or never end.
      {"bankday-recording 1\nseed 1\nsize 844 390\nend 1000000000\n", "line 4: end takes the last frame"},
      {"bankday-recording 1\nseed 1\nsize 844 390\nend 9000000000000000000\n", "at most 216000 frames after it"},
      {"bankday-recording 1\nseed 1\nsize 844 390\ndown 9000000000000000000 1 1\n", "line 4: down needs"},
      {"bankday-recording 1\nseed 1\nsize 844 390\ndown 100 1 1\nend 216101\n", "line 5: end takes"},
      // Echoed text is cut short; an overlong line is refused whole.
      {"bankday-recording 1\nseed 1\nsize 844 390\n" + std::string(1000, 'j') + " 5\n",
       "line 4: unknown line 'jjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjjj... (1000 bytes)'"},
      {"bankday-recording 1\nseed 1\nsize 844 390\nbuild " + std::string(100000, 'b') + "\nend 1\n",
       "line 4: a line of a recording is at most 65536 bytes"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(bankday::parse_recording(c.text, error)) << c.text;
    EXPECT_NE(error.find(c.error), std::string::npos) << "'" << error << "' lacks '" << c.error << "' for:\n" << c.text;
    // Holds for the inputs with 1000 and 100000 byte lines too: a message must not carry the whole
    // input along. The printed part is cut for the same reason.
    EXPECT_LT(error.size(), 200u) << error.substr(0, 300);
  }
  std::string error;
  // The padding alone is as long as the cap, so with the good text before it the whole is over the
  // limit.
  EXPECT_FALSE(bankday::parse_recording(good + std::string(Recording::kMaxBytes, '#'), error));
  EXPECT_NE(error.find("a recording is at most 32 MiB"), std::string::npos) << error;
}

// Read as a stream: the same recording as from its text, and the same
// refusals, the size cap counted as it goes.
TEST(Recording, AStreamReadsAsTheTextDoes) {
  // Puts the text in an unnamed temporary file and reads it back from the start, hence the rewind.
  // The lambda closes the file itself, after read_recording is done with it, and closing deletes
  // it.
  auto read = [](const std::string& text, std::string& error) {
    std::FILE* f = std::tmpfile();
    std::fwrite(text.data(), 1, text.size(), f);
    std::rewind(f);
    std::optional<Recording> r = bankday::read_recording(f, error);
    std::fclose(f);
    return r;
  };
  std::string error;
  const std::string good = bankday::format_recording(sample());
  EXPECT_EQ(read(good, error), sample()) << error;
  EXPECT_EQ(read(good.substr(0, good.size() - 1), error), sample()) << "no newline after the end: " << error;
  EXPECT_FALSE(read(good.substr(0, good.rfind("end")), error));
  EXPECT_NE(error.find("stops before its \"end\" line"), std::string::npos) << error;
  // The second line is both unknown and too long; the length must be what gets reported, along
  // with the right line number.
  EXPECT_FALSE(read("bankday-recording 1\n" + std::string(100000, 'x') + "\n", error));
  EXPECT_EQ(error, "line 2: a line of a recording is at most 65536 bytes");
  // Built from lines of 1000 bytes, far below the line limit, until the total first passes the
  // cap. As the refusal must name the total size, lines starting with # have to be accepted up to
  // that point.
  std::string huge = "bankday-recording 1\nseed 1\nsize 844 390\n";
  while (static_cast<long long>(huge.size()) <= Recording::kMaxBytes) huge += std::string(999, '#') + "\n";
  EXPECT_FALSE(read(huge, error));
  EXPECT_NE(error.find("a recording is at most 32 MiB"), std::string::npos) << error;
}

// A run that goes quiet for hours still gives a recording the replay takes.
TEST(Recording, ALongQuietRunStaysReplayable) {
  engine::Engine e;  // no scene: the frames cost next to nothing
  bankday::Recorder recorder(e, 1);
  recorder.set_start_scene("Boot");
  // The frame time is the same throughout, so noting changes alone would give one event on frame 0
  // and an end three gaps later.
  const long long frames = Recording::kMaxGap * 3;
  for (long long i = 0; i < frames; ++i) recorder.step(1.0f / 60.0f);
  std::string error;
  const auto r = bankday::parse_recording(recorder.text(), error);
  ASSERT_TRUE(r) << error;
  EXPECT_EQ(r->end_frame, frames);
  // The gaps are bridged by frame time lines, which repeat the time in force and so change nothing
  // in a replay.
  for (const Recording::Event& event : r->events) EXPECT_EQ(event.kind, Kind::Dt);
}

// The recorder notes pointer pushes and keys on the frame they reach, frame times only
// when they change, and a screen that turns.
TEST(Recording, RecorderWritesWhatTheFramesGot) {
  engine::Engine e;
  bankday::setup_game(e);
  bankday::Recorder recorder(e, 1);
  e.load_scene_now(0);
  // Comes after the load, so that the active scene is the one just loaded. It goes into the
  // header; the expected events below hold no load line for it.
  recorder.set_start_scene(e.active_scene_name());
  // A size set before the first step belongs in the header, whereas the traits set next become an
  // event on frame 0.
  e.set_screen_size({844, 390});  // as a window sizes it before its first frame
  e.set_screen_traits({2.0f, {0.0f, 0.0f, 0.0f, 0.0f}, false});  // and gives its pixel ratio
  // Three equal steps give a single frame time event, on frame 0. Frames count from 0, so what is
  // pushed after them belongs to frame 3.
  for (int i = 0; i < 3; ++i) recorder.step(1.0f / 60.0f);
  e.pointer().push_down({10, 20});
  e.keyboard().push(engine::KeyCode::Space);
  e.pointer().push_up({10, 20});
  e.set_screen_size({390, 844});
  recorder.step(0.02f);
  std::string error;
  const auto r = bankday::parse_recording(recorder.text(), error);
  ASSERT_TRUE(r) << error;
  EXPECT_EQ(r->scene, "Boot");
  EXPECT_EQ(r->end_frame, 4);
  EXPECT_EQ(r->screen, glm::ivec2(844, 390));
  // Only the pixel ratio is set; the other traits keep their defaults, which must equal the zero
  // insets and false given to the engine above.
  Recording::Event traits{0, Kind::Traits, {}, {}};
  traits.traits.pixel_ratio = 2.0f;
  // On frame 3 the pushes come first, in the order they were made, and then the new frame time and
  // the turned screen. The screen was changed before step() ran, yet its line follows the frame
  // time.
  const std::vector<Recording::Event> expected = {{0, Kind::Dt, {1.0f / 60.0f, 0.0f}, {}},
                                                  traits,
                                                  {3, Kind::Down, {10, 20}, {}},
                                                  {3, Kind::Key, {}, {}, engine::KeyCode::Space},
                                                  {3, Kind::Up, {10, 20}, {}},
                                                  {3, Kind::Dt, {0.02f, 0.0f}, {}},
                                                  {3, Kind::Screen, {390, 844}, {}}};
  EXPECT_EQ(r->events, expected);
}

// What a page replaying at the recorded pace reads frame by frame, and the
// warning both replays give for another build's recording.
TEST(Recording, AReplayKeepsItsFrameTimeAndScreenAndWarnsOfAnotherBuild) {
  Recording r;
  r.build = "0.0.1-other";
  r.seed = 7;
  r.screen = {844, 390};
  r.scene = "Boot";
  r.events = {{0, Kind::Dt, {0.02f, 0.0f}, {}}, {2, Kind::Dt, {0.04f, 0.0f}, {}}, {3, Kind::Screen, {390, 844}, {}}};
  Recording::Event traits{3, Kind::Traits, {}, {}};
  traits.traits = {3.0f, {0.0f, 90.0f, 0.0f, 0.0f}, false};
  r.events.push_back(traits);
  r.end_frame = 5;
  {
    testing_support::LogCapture log;
    bankday::warn_if_other_build(r);
    // Asserted because the next line indexes the first warning.
    ASSERT_EQ(log.warnings().size(), 1u);
    EXPECT_NE(log.warnings()[0].find("0.0.1-other"), std::string::npos) << log.warnings()[0];
    r.build = std::string(bankday::build_version());
    bankday::warn_if_other_build(r);
    EXPECT_EQ(log.warnings().size(), 1u) << "this build's own recording replays without a word";
    // Long, but with its keyword still under the 65536 bytes a line may have, so a recording that
    // parses could carry such a build.
    r.build = std::string(60000, 'b');
    bankday::warn_if_other_build(r);
    ASSERT_EQ(log.warnings().size(), 2u);
    EXPECT_LT(log.warnings()[1].size(), 200u) << "a long build word is cut short";
    r.build = "0.0.1-other";
  }

  engine::EngineConfig config;
  // The seed goes in when the engine is built; Replay gets an engine that already has it.
  config.seed = r.seed;
  engine::Engine e(std::move(config));
  bankday::setup_game(e);
  bankday::Replay replay(r);
  ASSERT_TRUE(replay.start(e));
  // The header's size is in force once start() returns, before any frame has run.
  EXPECT_EQ(e.screen_size(), glm::ivec2(844, 390));
  std::vector<float> times;
  std::vector<glm::ivec2> screens;
  // step() returns false once the end is reached, so an end of 5 gives five rounds, frames 0 to 4.
  // The frame time read in the body is that of the frame just run.
  while (replay.step(e)) {
    times.push_back(replay.frame_time());
    screens.push_back(e.screen_size());
  }
  // 0.02 holds for frames 0 and 1, and 0.04 from frame 2 to the end. The screen turns on frame 3,
  // so the fourth and fifth entries below show it turned.
  EXPECT_EQ(times, (std::vector<float>{0.02f, 0.02f, 0.04f, 0.04f, 0.04f}));
  EXPECT_EQ(screens, (std::vector<glm::ivec2>{{844, 390}, {844, 390}, {844, 390}, {390, 844}, {390, 844}}));
  EXPECT_EQ(e.frame(), 5);
  EXPECT_EQ(e.screen_traits(), traits.traits) << "the pixel ratio and safe area the recording had";
  EXPECT_NEAR(e.time(), 0.02 * 2 + 0.04 * 3, 1e-6);
}

// A page whose levels' code has not arrived holds a level's load back: the
// recording says where, and a replay (where nothing holds loads) waits there
// too, so the level loads on the same frame and plays to the same scene.
TEST(Recording, ALoadHeldBackWhileRecordingWaitsAsLongInTheReplay) {
  constexpr int kHeldFrames = 45;
  engine::EngineConfig config;
  config.seed = 11;
  engine::Engine live(std::move(config));
  bankday::setup_game(live);
  live.set_screen_size({844, 390});
  std::optional<bankday::Recorder> recorder;
  long long held = 0;
  // Called when the engine wants to load a scene. The boot scene passes at once, without touching
  // the recorder; the level is refused 45 times, each refusal noted, and passes on the next
  // request. The count then stays at 45.
  live.hold_loads_until([&](const engine::SceneDef& scene) {
    if (scene.name == "Boot" || held == kHeldFrames) return true;
    ++held;
    recorder->held(scene.name);
    return false;
  });
  // Filled in only now, since the hook above refers to it by reference. It must exist before the
  // first refusal, which would otherwise use an empty optional.
  recorder.emplace(live, 11);
  live.load_scene_now(0);
  recorder->set_start_scene(live.active_scene_name());
  long long loaded_at = -1;
  for (int frame = 0; frame < 400; ++frame) {
    // A touch on the boot scene while the level waits.
    if (held == 3) live.pointer().push_down({300, 200});
    if (held == 4) live.pointer().push_up({300, 200});
    recorder->step(1.0f / 60.0f);
    // Two scenes loaded means boot and then the level; only the first frame where that holds is
    // kept.
    if (loaded_at < 0 && live.scenes_loaded() == 2) loaded_at = live.frame();
  }
  ASSERT_EQ(held, kHeldFrames) << "the boot scene asked for a level, which waited";
  ASSERT_GT(loaded_at, 0);
  const std::string text = recorder->text();
  ASSERT_NE(text.find("\ndown "), std::string::npos) << text;
  size_t holds = 0, loads = 0;
  // The leading newline limits matches to the start of a line, and searching on from one past each
  // match counts every line once.
  for (size_t at = text.find("\nhold "); at != std::string::npos; at = text.find("\nhold ", at + 1)) ++holds;
  for (size_t at = text.find("\nload "); at != std::string::npos; at = text.find("\nload ", at + 1)) ++loads;
  EXPECT_EQ(holds, static_cast<size_t>(kHeldFrames)) << text;
  EXPECT_EQ(loads, 0u) << "the game asked for the level itself; its hold lines carry the wait\n" << text;

  // Replayed with and without its hold lines: only the first loads the level when the run did.
  auto replayed = [](const std::string& recording, long long& loaded) {
    std::string error;
    std::optional<Recording> r = bankday::parse_recording(recording, error);
    EXPECT_TRUE(r) << error;
    engine::EngineConfig c;
    // Read before the recording is moved into the Replay further down.
    c.seed = r->seed;
    engine::Engine e(std::move(c));
    bankday::setup_game(e);
    bankday::Replay replay(std::move(*r));
    EXPECT_TRUE(replay.start(e));
    loaded = -1;
    while (replay.step(e)) {
      if (loaded < 0 && e.scenes_loaded() == 2) loaded = e.frame();
    }
    return bankday::scene_hash(e);
  };
  long long replay_loaded = 0;
  // This call also sets replay_loaded, which the next line checks, so their order matters.
  EXPECT_EQ(replayed(text, replay_loaded), bankday::scene_hash(live));
  EXPECT_EQ(replay_loaded, loaded_at);
  std::string unheld;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    // rfind with position 0 tests only whether the line starts with the word.
    if (line.rfind("hold ", 0) != 0) unheld += line + "\n";
  }
  // Only the load frame matters here, so the hash is dropped. Without the hold lines the level
  // comes exactly 45 frames earlier, which shows that those lines cause the wait.
  replayed(unheld, replay_loaded);
  EXPECT_EQ(replay_loaded, loaded_at - kHeldFrames);
}

TEST(Recording, ARecordedAutoplayReplaysToTheSameLogStoreAndScene) {
  const std::string dir = temp_dir();
  const std::string file = dir + "/run.rec";
  const Ran recorded =
      run_game(dir, "--headless --autoplay --seed 4242 --size 844x390 --store " + dir + "/store --record " + file);
  ASSERT_EQ(recorded.status, 0) << recorded.err;
  // Makes sure the output holds a scene hash and stored values, so that the comparison below
  // cannot pass on two empty outputs.
  ASSERT_NE(recorded.out.find("scene hash "), std::string::npos) << recorded.out;
  ASSERT_NE(recorded.out.find("store money "), std::string::npos) << recorded.out;

  // The replay is given nothing but the file: seed, screen size and starting values have to come
  // from the recording.
  const Ran replayed = run_game(dir, "--replay " + file + " --headless");
  ASSERT_EQ(replayed.status, 0) << replayed.err;
  EXPECT_EQ(replayed.out, recorded.out);
  EXPECT_EQ(game_log(replayed.err), game_log(recorded.err));
  // Guards the log comparison: a replay that said almost nothing would prove little.
  EXPECT_GT(std::count(replayed.err.begin(), replayed.err.end(), '\n'), 50);
}

TEST(Recording, AMalformedRecordingIsOneLineAndStatusTwo) {
  const std::string dir = temp_dir();
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before the game opens it.
  std::ofstream(dir + "/bad.rec") << "bankday-recording 1\nseed 1\nsize 844 390\ndown x 1 2\nend 4\n";
  const Ran bad = run_game(dir, "--replay " + dir + "/bad.rec --headless");
  EXPECT_EQ(bad.status, 2);
  // The whole of stderr is compared, so a second message or any other log line fails the test.
  EXPECT_EQ(bad.err, "bankday: " + dir + "/bad.rec: line 4: down needs a frame number, not before the previous line's, and at most 216000 frames after it\n");
  const Ran mixed = run_game(dir, "--replay " + dir + "/bad.rec --seed 3");
  EXPECT_EQ(mixed.status, 2);
}

// What cannot be a recording file is refused at once with what it is; a
// FIFO is not waited on and /dev/zero not read.
TEST(Recording, WhatIsNoRecordingFileIsRefusedSayingWhatItIs) {
  const std::string dir = temp_dir();
  // Nothing ever writes to this FIFO, so a plain open for reading would block and the test would
  // hang.
  ASSERT_EQ(mkfifo((dir + "/fifo").c_str(), 0600), 0);
  ASSERT_EQ(mkdir((dir + "/folder").c_str(), 0700), 0);
  {
    // The scope closes the stream, so the header is on disk before truncate extends the file to
    // 33554433 bytes, one more than the cap.
    std::ofstream big(dir + "/big.rec");
    big << "bankday-recording 1\n";
  }
  ASSERT_EQ(truncate((dir + "/big.rec").c_str(), Recording::kMaxBytes + 1), 0);  // sparse: nothing written
  const struct {
    std::string path, error;
  } cases[] = {
      {dir + "/none.rec", "cannot read the recording " + dir + "/none.rec: No such file or directory"},
      {dir + "/fifo", dir + "/fifo is a FIFO, not a recording file"},
      {dir + "/folder", dir + "/folder is a directory, not a recording file"},
      {"/dev/zero", "/dev/zero is a device, not a recording file"},
      {dir + "/big.rec", dir + "/big.rec is 33554433 bytes; a recording is at most 32 MiB"},
  };
  for (const auto& c : cases) {
    const Ran r = run_game(dir, "--replay " + c.path + " --headless");
    EXPECT_EQ(r.status, 2) << c.path;
    EXPECT_EQ(r.err, "bankday: " + c.error + "\n");
  }
}

// A long headless replay says how far it has come.
TEST(Recording, ALongReplayShowsItsProgress) {
  const std::string dir = temp_dir();
  // Needs no events, as an end at 100000 is within the 216000 frames allowed after the start.
  std::ofstream(dir + "/long.rec") << "bankday-recording 1\nbuild " << bankday::build_version()
                                   << "\nseed 1\nsize 844 390\nscene Boot\nend 100000\n";
  const Ran r = run_game(dir, "--replay " + dir + "/long.rec --headless");
  EXPECT_EQ(r.status, 0) << r.err;
  // Reports come 36000 frames apart: 36000 of 100000 is 36%, 72000 is 72%, and the next would fall
  // beyond the end.
  EXPECT_NE(r.err.find("bankday: replayed 36000 of 100000 frames (36%)\n"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("bankday: replayed 72000 of 100000 frames (72%)\n"), std::string::npos) << r.err;
  EXPECT_NE(r.out.find("scene hash "), std::string::npos) << r.out;
}

}  // namespace
