// Recordings of a run: what a run needs to repeat itself (seed, screen, the
// store it started from, every pointer event on its frame, the frame times)
// as text, one event a line. Recorder writes one while the game plays;
// Replay feeds one back into an engine frame by frame. The same game, seed
// and events give the same scene, which scene_hash() sums up.
#pragma once

#include <cstdint>
#include <cstdio>
#include <glm/vec2.hpp>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/connection.h"
#include "platform/core/screen_traits.h"
#include "platform/input/keyboard.h"
#include "platform/store/store.h"

namespace engine {
class Engine;
}

namespace bankday {

// The game's version, written into recordings.
std::string_view build_version();

struct Recording {
  static constexpr int kFormat = 1;
  // Limits a recording is read within: a whole autoplay is about 25 KB and an
  // hour of steady dragging about 5 MB.
  static constexpr long long kMaxBytes = 32ll << 20;
  static constexpr long long kMaxLine = 64ll << 10;
  // Frames between one line and the next, or the last one and the end: an
  // hour at 60 frames a second. The recorder notes the frame time again
  // when a run goes that long without a line.
  static constexpr long long kMaxGap = 60ll * 60 * 60;

  // Hold: the load pending at the end of this frame waited (the web page's
  // levels were not in yet); a replay holds it there too.
  enum class Kind { Down, Move, Up, Dt, Screen, Load, Key, Traits, Hold };
  struct Event {
    long long frame = 0;  // the engine's frame count when it happened: applied before the next step
    Kind kind = Kind::Move;
    glm::vec2 value{0.0f};  // x, y; the frame time in x; width, height
    std::string scene;      // Load, Hold: the scene's name
    engine::KeyCode key = engine::KeyCode::Enter;  // Key: the key pressed
    engine::ScreenTraits traits;                   // Traits: pixel ratio, safe area, reduced motion
    bool operator==(const Event&) const = default;
  };

  std::string build;
  uint64_t seed = 1;
  glm::ivec2 screen{0};
  std::string scene;  // the scene the run started in
  std::map<std::string, engine::Store::StoredValue> store, settings;
  std::vector<Event> events;
  long long end_frame = 0;
  bool operator==(const Recording&) const = default;
};

std::string format_recording(const Recording& recording);
// Says in the log when another build of the game made the recording (it may
// play differently).
void warn_if_other_build(const Recording& recording);
// Nothing, with `error` naming the line ("line 3: ..."), for a malformed text.
std::optional<Recording> parse_recording(std::string_view text, std::string& error);
// The same, read line by line from a stream, never more than kMaxBytes.
std::optional<Recording> read_recording(std::FILE* in, std::string& error);
// Text from a recording quoted in a message: at most a short prefix.
std::string shortened(std::string_view text);

// Records the engine's run from its first frame: made on the engine its seed
// made, before the start scene loads (it keeps the stores as they were), then
// told the scene; every pointer event and key as it is pushed, and before_step() once
// a frame before engine.step().
class Recorder {
 public:
  Recorder(engine::Engine& engine, uint64_t seed);
  void set_start_scene(std::string scene) { recording_.scene = std::move(scene); }
  Recorder(const Recorder&) = delete;
  Recorder& operator=(const Recorder&) = delete;

  void before_step(float dt);
  void step(float dt);  // before_step, then the engine's step
  // The engine held back the load of `scene` at the end of the frame it is
  // stepping (its hold_loads_until said no): called from that check.
  void held(const std::string& scene);
  // The recording so far, ending at the current frame.
  std::string text() const;

 private:
  engine::Engine& engine_;
  Recording recording_;
  float last_dt_ = 0.0f;
  glm::ivec2 last_screen_{0};
  engine::ScreenTraits last_traits_;
  std::string held_;  // the scene whose load the last frame held
  engine::Connection pointer_watch_;  // both end with the recorder
  engine::Connection key_watch_;
};

// Plays a recording into an engine set up with its seed (see start_replay).
class Replay {
 public:
  explicit Replay(Recording recording) : recording_(std::move(recording)) {}
  // Loads the start scene and the stores, and holds back a load wherever the
  // recording says one waited; false when the scene is unknown.
  bool start(engine::Engine& engine);
  // Pushes this frame's events and sets its screen; its frame time, or
  // nothing once the recording is over.
  std::optional<float> next(engine::Engine& engine);
  bool step(engine::Engine& engine);  // next, then the engine's step; false once over
  const Recording& recording() const { return recording_; }
  // The frame time of the latest frame played (the first one's before any).
  float frame_time() const { return dt_; }

 private:
  Recording recording_;
  size_t next_event_ = 0;
  // This frame's load waits (a hold line); shared with the engine's check,
  // which may outlive the replay.
  std::shared_ptr<bool> hold_ = std::make_shared<bool>(false);
  float dt_ = 1.0f / 60.0f;
  glm::ivec2 screen_{0};
  engine::ScreenTraits traits_;
};

// FNV-1a over every live object's name, active state and world pose (the
// floats' bits), in scene order.
uint64_t scene_hash(const engine::Engine& engine);
// What a run ends with: "store KEY VALUE" lines, then "scene hash HEX".
std::string run_summary(engine::Engine& engine);

}  // namespace bankday
