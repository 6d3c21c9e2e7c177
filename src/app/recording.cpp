/*
 * Records a run as lines of text and plays it back. Recorder copies the starting state, then
 * gathers pointer and key input through observers, and timing, screen changes and scene loads in
 * before_step. The parser reads the same lines back under strict checks. Replay restores the
 * starting state and hands each event to the engine just before the step of its frame, so frame
 * numbers tie the two sides together. scene_hash and run_summary boil the outcome down to text, by
 * which two runs can be compared.
 */
#include "app/recording.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <limits>

#include "platform/base/log.h"
#include "platform/core/engine.h"

#ifndef BANKDAY_VERSION
#define BANKDAY_VERSION "dev"
#endif

namespace bankday {
namespace {

using Kind = Recording::Kind;

constexpr const char* kMagic = "bankday-recording";

struct KindName {
  Kind kind;
  const char* name;
};
// Read in both directions: the writer looks up the word for a kind, the parser the kind for a
// word. A new kind needs a row here, and its own handling in format_recording, parse_lines and
// Replay::next.
constexpr KindName kKinds[] = {{Kind::Down, "down"}, {Kind::Move, "move"},     {Kind::Up, "up"},
                               {Kind::Dt, "dt"},     {Kind::Screen, "screen"}, {Kind::Load, "load"},
                               {Kind::Key, "key"}, {Kind::Traits, "traits"}, {Kind::Hold, "hold"}};

// A float written so that reading it back gives the same bits.
std::string number(float v) {
  // Nine significant digits tell any two floats apart: 0.1f is written as 0.100000001. Even
  // -1.17549435e-38 takes only 15 characters.
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.9g", static_cast<double>(v));
  return buffer;
}

// Names and texts as one word: '%', spaces and control bytes as %XX.
std::string escaped(std::string_view text) {
  std::string out;
  // The byte must be unsigned: where char is signed, UTF-8 bytes from 0x80 up would be negative,
  // pass the test below as control bytes and be escaped. As it is, "a b%" becomes "a%20b%25".
  for (unsigned char c : text) {
    if (c <= ' ' || c == '%' || c == 0x7f) {
      char buffer[4];
      std::snprintf(buffer, sizeof buffer, "%%%02X", c);
      out += buffer;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

// Turns each %XX back into one byte and gives nothing when an escape is cut short or its digits
// are not hexadecimal.
std::optional<std::string> unescaped(std::string_view word) {
  std::string out;
  for (size_t i = 0; i < word.size(); ++i) {
    if (word[i] != '%') {
      out += word[i];
      continue;
    }
    // Both digits must lie inside the word. In "a%2" the percent sign is at 1 and the size is 3,
    // so 1 + 2 >= 3 refuses it.
    if (i + 2 >= word.size()) return std::nullopt;
    const std::string hex(word.substr(i + 1, 2));
    char* end = nullptr;
    const long v = std::strtol(hex.c_str(), &end, 16);
    if (hex.size() != 2 || *end != '\0') return std::nullopt;
    out += static_cast<char>(v);
    // Moves to the second digit; the loop's own increment then steps past it.
    i += 2;
  }
  return out;
}

// The map runs in key order, so equal values give equal lines. The word int or text keeps the
// type: the number 5 and the text "5" read back as different values.
void append_values(std::string& out, const char* tag, const std::map<std::string, engine::Store::StoredValue>& values) {
  for (const auto& [key, value] : values) {
    out += std::string(tag) + " " + escaped(key);
    if (const int* i = std::get_if<int>(&value)) out += " int " + std::to_string(*i) + "\n";
    else out += " text " + escaped(std::get<std::string>(value)) + "\n";
  }
}

// Runs of spaces count as one separator, so no word is empty; parse_lines relies on that when it
// calls front() on the first word. The views point into the line's own buffer and last only as
// long as it does.
std::vector<std::string_view> words(std::string_view line) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && line[i] == ' ') ++i;
    const size_t start = i;
    while (i < line.size() && line[i] != ' ') ++i;
    if (i > start) out.push_back(line.substr(start, i - start));
  }
  return out;
}

// The whole word must be a number within low and high, both included. `out` is written even when
// the answer is false, so callers use it only after a true.
bool integer(std::string_view word, long long low, long long high, long long& out) {
  const std::string s(word);
  if (s.empty()) return false;
  char* end = nullptr;
  // strtoll sets errno on overflow but does not reset it, so an old error would make a good number
  // fail.
  errno = 0;
  out = std::strtoll(s.c_str(), &end, 10);
  return errno == 0 && *end == '\0' && out >= low && out <= high;
}

bool real(std::string_view word, float& out) {
  const std::string s(word);
  if (s.empty()) return false;
  char* end = nullptr;
  out = std::strtof(s.c_str(), &end);
  // A number too large for a float comes back as infinity, so this check refuses it along with the
  // words inf and nan, which strtof accepts.
  return *end == '\0' && std::isfinite(out);
}

// Each byte goes in by xor and then a multiplication that wraps around, so the order of bytes and
// of calls is part of the result.
void mix(uint64_t& h, const void* data, size_t size) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < size; ++i) {
    h ^= bytes[i];
    h *= 1099511628211ull;
  }
}

// The exact bits are hashed without rounding, so a difference in a value's last bit already
// changes what goes in.
void mix_floats(uint64_t& h, const float* values, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    // -0 and 0 are the same pose.
    const float v = values[i] == 0.0f ? 0.0f : values[i];
    uint32_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    mix(h, &bits, sizeof bits);
  }
}

}  // namespace

std::string_view build_version() { return BANKDAY_VERSION; }

// Header lines come first, then the events in the order they were noted, then the end line.
// Nothing is sorted here, while the parser refuses a frame number lower than the one before.
std::string format_recording(const Recording& r) {
  std::string out = std::string(kMagic) + " " + std::to_string(Recording::kFormat) + "\n";
  out += "build " + escaped(r.build) + "\n";
  out += "seed " + std::to_string(r.seed) + "\n";
  out += "size " + std::to_string(r.screen.x) + " " + std::to_string(r.screen.y) + "\n";
  out += "scene " + escaped(r.scene) + "\n";
  append_values(out, "store", r.store);
  append_values(out, "setting", r.settings);
  for (const Recording::Event& e : r.events) {
    const char* name = "";
    for (const KindName& k : kKinds) name = k.kind == e.kind ? k.name : name;
    out += std::string(name) + " " + std::to_string(e.frame);
    switch (e.kind) {
      case Kind::Dt:
        out += " " + number(e.value.x);
        break;
      case Kind::Screen:
        // The event keeps the size as floats, but the parser takes only whole numbers here, hence
        // the casts.
        out += " " + std::to_string(static_cast<int>(e.value.x)) + " " + std::to_string(static_cast<int>(e.value.y));
        break;
      case Kind::Load:
      case Kind::Hold:
        out += " " + escaped(e.scene);
        break;
      case Kind::Key:
        out += " " + std::string(engine::key_name(e.key));
        break;
      case Kind::Traits:
        out += " " + number(e.traits.pixel_ratio);
        for (int i = 0; i < 4; ++i) out += " " + number(e.traits.safe_insets[i]);
        out += e.traits.reduced_motion ? " 1" : " 0";
        break;
      // Down, move and up share this form: frame, x, y.
      default:
        out += " " + number(e.value.x) + " " + number(e.value.y);
    }
    out += "\n";
  }
  out += "end " + std::to_string(r.end_frame) + "\n";
  return out;
}

// Keeps error messages short when the input is not: a text of 100 bytes gives its first 40 and
// then "... (100 bytes)".
std::string shortened(std::string_view text) {
  constexpr size_t kMost = 40;
  if (text.size() <= kMost) return std::string(text);
  return std::string(text.substr(0, kMost)) + "... (" + std::to_string(text.size()) + " bytes)";
}

void warn_if_other_build(const Recording& recording) {
  if (recording.build == build_version()) return;
  engine::Log::warning("The recording was made by build " + shortened(recording.build) + ", this is " +
                       std::string(build_version()) + "; it may play differently");
}

namespace {

// Parses the lines `next_line` gives, one at a time, until it gives none; it
// says why it stopped early in `read_error`.
std::optional<Recording> parse_lines(const std::function<bool(std::string_view&)>& next_line,
                                     const std::string& read_error, std::string& error) {
  Recording r;
  long long line_number = 0;
  // What the file has shown so far. Seed and size are required, while build and scene may be
  // absent and then stay as Recording sets them up.
  bool headed = false, ended = false, sized = false, seeded = false;
  long long last_frame = 0;
  // Returns nullopt so that a caller can write "return fail(...)". The line number counts from 1
  // and includes blank lines and comments.
  auto fail = [&](const std::string& why) {
    error = "line " + std::to_string(line_number) + ": " + why;
    return std::nullopt;
  };
  // A frame number no earlier than the line before and not far past it.
  auto frame_after_last = [&](std::string_view word, long long& out) {
    // The range check has to come first: it ensures out >= last_frame >= 0, so the subtraction
    // cannot overflow. After frame 100, 99 is refused, and 100 up to 100 + kMaxGap are accepted.
    return integer(word, last_frame, std::numeric_limits<long long>::max(), out) && out - last_frame <= Recording::kMaxGap;
  };
  const std::string too_far = ", and at most " + std::to_string(Recording::kMaxGap) + " frames after it";
  for (std::string_view line; next_line(line);) {
    ++line_number;
    // Lines are cut at the newline alone, so a file with CRLF line ends still has its carriage
    // return here.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::vector<std::string_view> w = words(line);
    // Blank lines and comments are skipped before the other checks, so they may stand even above
    // the first line or below "end".
    if (w.empty() || w[0].front() == '#') continue;
    const std::string_view tag = w[0];
    if (!headed) {
      headed = true;
      long long format = 0;
      if (tag != kMagic || w.size() != 2) return fail("not a recording (it starts with \"" + std::string(kMagic) + " 1\")");
      if (!integer(w[1], 0, 1000000, format) || format != Recording::kFormat) {
        return fail("recording format " + shortened(w[1]) + " is not " + std::to_string(Recording::kFormat));
      }
      continue;
    }
    if (ended) return fail("nothing may follow \"end\"");
    long long n = 0, m = 0;
    if (tag == "build" || tag == "scene") {
      if (w.size() != 2) return fail(std::string(tag) + " takes one word");
      auto value = unescaped(w[1]);
      if (!value) return fail("a malformed %XX escape");
      (tag == "build" ? r.build : r.scene) = *value;
    } else if (tag == "seed") {
      if (w.size() != 2 || !integer(w[1], 0, std::numeric_limits<long long>::max(), n)) {
        return fail("seed takes a non-negative integer");
      }
      r.seed = static_cast<uint64_t>(n);
      seeded = true;
    } else if (tag == "size") {
      if (w.size() != 3 || !integer(w[1], 16, 8192, n) || !integer(w[2], 16, 8192, m)) {
        return fail("size takes a width and a height from 16 to 8192");
      }
      r.screen = {static_cast<int>(n), static_cast<int>(m)};
      sized = true;
    } else if (tag == "store" || tag == "setting") {
      // A wrong word count and a bad escape in the key both leave `key` empty and share one
      // message. The count is tested first, so w[2] and w[3] exist wherever they are read.
      auto key = w.size() == 4 ? unescaped(w[1]) : std::nullopt;
      if (!key || (w[2] != "int" && w[2] != "text")) return fail(std::string(tag) + " takes KEY int N or KEY text TEXT");
      // Assigning through the map means that a key given twice keeps its last value.
      auto& values = tag == "store" ? r.store : r.settings;
      if (w[2] == "int") {
        if (!integer(w[3], std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), n)) {
          return fail("'" + shortened(w[3]) + "' is not an int");
        }
        values[*key] = static_cast<int>(n);
      } else {
        auto value = unescaped(w[3]);
        if (!value) return fail("a malformed %XX escape");
        values[*key] = *value;
      }
    } else if (tag == "end") {
      if (w.size() != 2 || !frame_after_last(w[1], n)) {
        return fail("end takes the last frame, at or after every event's" + too_far);
      }
      r.end_frame = n;
      ended = true;
    } else {
      const KindName* kind = nullptr;
      for (const KindName& k : kKinds) kind = tag == k.name ? &k : kind;
      if (!kind) return fail("unknown line '" + shortened(tag) + "'");
      if (w.size() < 2 || !frame_after_last(w[1], n)) {
        return fail(std::string(tag) + " needs a frame number, not before the previous line's" + too_far);
      }
      Recording::Event e;
      // Stores the frame at once, because n is used again for the numbers that follow, and makes
      // it the lowest frame the next line may have.
      e.frame = last_frame = n;
      e.kind = kind->kind;
      if (e.kind == Kind::Dt) {
        // 0.0166666675, a sixtieth of a second, passes; 0 and 1.5 do not.
        if (w.size() != 3 || !real(w[2], e.value.x) || !(e.value.x > 0.0f) || e.value.x > 1.0f) {
          return fail("dt takes a frame and seconds above 0 and at most 1");
        }
      } else if (e.kind == Kind::Screen) {
        if (w.size() != 4 || !integer(w[2], 16, 8192, n) || !integer(w[3], 16, 8192, m)) {
          return fail("screen takes a frame, a width and a height from 16 to 8192");
        }
        e.value = {static_cast<float>(n), static_cast<float>(m)};
      } else if (e.kind == Kind::Load || e.kind == Kind::Hold) {
        auto scene = w.size() == 3 ? unescaped(w[2]) : std::nullopt;
        if (!scene || scene->empty()) return fail(std::string(tag) + " takes a frame and a scene name");
        e.scene = *scene;
      } else if (e.kind == Kind::Traits) {
        float v[5] = {};
        // Eight words: the tag, the frame, the ratio, four insets and the motion flag. `good`
        // guards each later access, so no word is read from a line that is too short.
        bool good = w.size() == 8 && integer(w[7], 0, 1, n);
        for (int i = 0; good && i < 5; ++i) good = real(w[2 + i], v[i]) && v[i] >= 0.0f && v[i] <= 8192.0f;
        // The insets may be 0, but the pixel ratio must be above it.
        if (!good || !(v[0] > 0.0f)) {
          return fail("traits takes a frame, the pixel ratio, four safe-area insets in pixels and 0 or 1");
        }
        e.traits = {v[0], {v[1], v[2], v[3], v[4]}, n == 1};
      } else if (e.kind == Kind::Key) {
        const std::optional<engine::KeyCode> key = w.size() == 3 ? engine::key_from_name(w[2]) : std::nullopt;
        if (!key) return fail("key takes a frame and a key (enter, space, backspace, left, right, up, down, 0..9)");
        e.key = *key;
      } else if (w.size() != 4 || !real(w[2], e.value.x) || !real(w[3], e.value.y) || std::fabs(e.value.x) > 1e6f ||
                 std::fabs(e.value.y) > 1e6f) {
        // Reached only when a check fails. For a good pointer line the condition itself has
        // already filled e.value, and the event is stored below.
        return fail(std::string(tag) + " takes a frame and x, y in pixels");
      }
      r.events.push_back(std::move(e));
    }
  }
  // The loop ends both at the end of the input and on a reading error. `read_error` refers to the
  // string that the caller's next_line sets, so it tells the two apart here.
  if (!read_error.empty()) {
    ++line_number;  // the line it stopped at
    return fail(read_error);
  }
  if (!headed) return fail("an empty file is not a recording");
  if (!seeded || !sized) return fail("the header lacks its seed or size");
  // Without the end line a file cut off between two lines would pass as a shorter run.
  if (!ended) return fail("the recording stops before its \"end\" line (cut short?)");
  return r;
}

const std::string kTooBig = "a recording is at most " + std::to_string(Recording::kMaxBytes >> 20) + " MiB";
const std::string kLineTooLong = "a line of a recording is at most " + std::to_string(Recording::kMaxLine) + " bytes";

}  // namespace

std::optional<Recording> parse_recording(std::string_view text, std::string& error) {
  if (static_cast<long long>(text.size()) > Recording::kMaxBytes) {
    error = "the text is " + std::to_string(text.size()) + " bytes; " + kTooBig;
    return std::nullopt;
  }
  std::string read_error;
  // The callback returns views into the caller's text, so nothing is copied while cutting it into
  // lines.
  return parse_lines(
      [&](std::string_view& line) {
        if (text.empty()) return false;
        const size_t cut = text.find('\n');
        // With no newline left, `cut` is npos and the line is all the rest: "a\nb" gives "a", then
        // "b", and the next call finds the text empty.
        line = text.substr(0, cut);
        text = cut == std::string_view::npos ? std::string_view{} : text.substr(cut + 1);
        if (static_cast<long long>(line.size()) > Recording::kMaxLine) read_error = kLineTooLong;
        return read_error.empty();
      },
      read_error, error);
}

std::optional<Recording> read_recording(std::FILE* in, std::string& error) {
  std::string read_error, buffer;
  long long total = 0;
  return parse_lines(
      [&](std::string_view& line) {
        // The last line's view points into this buffer. It may be cleared now because parse_lines
        // has copied what it keeps before asking for the next line.
        buffer.clear();
        int c = 0;
        while ((c = std::fgetc(in)) != EOF && c != '\n') {
          // Tested before adding, so a line of exactly kMaxLine bytes passes and one more byte
          // stops the reading, without the rest of the line being held.
          if (static_cast<long long>(buffer.size()) == Recording::kMaxLine) {
            read_error = kLineTooLong;
            return false;
          }
          buffer += static_cast<char>(c);
        }
        total += static_cast<long long>(buffer.size()) + (c == '\n' ? 1 : 0);
        // fgetc gives EOF both at the end and on a failed read; ferror below tells which it was.
        if (total > Recording::kMaxBytes) read_error = kTooBig;
        else if (std::ferror(in)) read_error = std::string("it could not be read: ") + std::strerror(errno);
        line = buffer;
        // A last line without a newline still counts, since its bytes are in the buffer. EOF with
        // an empty buffer is the end of the input.
        return read_error.empty() && (c == '\n' || !buffer.empty());
      },
      read_error, error);
}

// The scene, store, settings and screen as they are now become the start of the run, so the
// starting scene must be active before the Recorder is made.
Recorder::Recorder(engine::Engine& engine, uint64_t seed) : engine_(engine) {
  recording_.build = std::string(build_version());
  recording_.seed = seed;
  recording_.screen = last_screen_ = engine.screen_size();
  recording_.scene = engine.active_scene_name();
  recording_.store = engine.store().values();
  recording_.settings = engine.settings().values();
  recording_.events.reserve(1024);
  // The callbacks keep `this`, so the Recorder must stay at its address for as long as they can be
  // called.
  pointer_watch_ = engine.pointer().observe([this](engine::Pointer::Phase phase, glm::vec2 at) {
    const Kind kind = phase == engine::Pointer::Phase::Down ? Kind::Down
                      : phase == engine::Pointer::Phase::Up ? Kind::Up
                                                            : Kind::Move;
    // Input that arrives between steps gets the number of the step to come, and Replay::next
    // pushes it just before that same step.
    recording_.events.push_back({engine_.frame(), kind, at, {}});
  });
  key_watch_ = engine.keyboard().observe([this](engine::KeyCode key) {
    recording_.events.push_back({engine_.frame(), Kind::Key, {}, {}, key});
  });
}

// Belongs directly before each engine step: it compares frame time, screen, traits and waiting
// scene with what was last noted, and adds lines only for what a replay could not know.
void Recorder::before_step(float dt) {
  const long long frame = engine_.frame();
  const long long last_line = recording_.events.empty() ? 0 : recording_.events.back().frame;
  // A long quiet stretch notes its frame time again: a replay refuses a
  // recording that goes far without a line.
  if (dt != last_dt_ || frame - last_line >= Recording::kMaxGap / 2) {
    recording_.events.push_back({frame, Kind::Dt, {dt, 0.0f}, {}});
    last_dt_ = dt;
  }
  const glm::ivec2 screen = engine_.screen_size();
  if (screen != last_screen_) {
    // The window or page sizes the screen on its first frame: that is the run's screen.
    if (frame == 0) recording_.screen = screen;
    else recording_.events.push_back({frame, Kind::Screen, glm::vec2(screen), {}});
    last_screen_ = screen;
  }
  // The pixel ratio sizes the screen interface: a replay must have the same.
  if (const engine::ScreenTraits& traits = engine_.screen_traits(); traits != last_traits_) {
    Recording::Event e{frame, Kind::Traits, {}, {}};
    e.traits = last_traits_ = traits;
    recording_.events.push_back(std::move(e));
  }
  // A load asked for between frames (autoplay moving on) is no pointer's
  // doing; one still waiting since the last frame is in its hold line.
  if (const engine::SceneDef* pending = engine_.pending_scene(); pending && pending->name != held_) {
    recording_.events.push_back({frame, Kind::Load, {}, pending->name});
  }
  // A hold covers the next step only. If the scene still waits after that and held() was not
  // called again, it gets a load line.
  held_.clear();
}

void Recorder::held(const std::string& scene) {
  // Checked at the end of the step, which has already counted its frame.
  recording_.events.push_back({engine_.frame() - 1, Kind::Hold, {}, scene});
  // Keeps the next before_step from noting the same waiting scene as a new load.
  held_ = scene;
}

void Recorder::step(float dt) {
  before_step(dt);
  engine_.step(dt);
}

// Works on a copy, so recording can go on afterwards. The end frame is the number of the next
// step: after steps 0, 1 and 2 it is 3, and a replay stops before frame 3.
std::string Recorder::text() const {
  Recording r = recording_;
  r.end_frame = engine_.frame();
  return format_recording(r);
}

// Store, settings, screen and traits are set before the scene loads, so that its builder already
// finds the recorded values.
bool Replay::start(engine::Engine& engine) {
  engine.store().delete_all();
  for (const auto& [key, value] : recording_.store) {
    if (const int* i = std::get_if<int>(&value)) engine.store().set_int(key, *i);
    else engine.store().set_string(key, std::get<std::string>(value));
  }
  for (const auto& [key, value] : recording_.settings) {
    if (const int* i = std::get_if<int>(&value)) engine.settings().set_int(key, *i);
    else engine.settings().set_string(key, std::get<std::string>(value));
  }
  screen_ = recording_.screen;
  engine.set_screen_size(screen_);
  // Still the initial traits here; if the run had others, its traits line brings them in before
  // the step they belong to.
  engine.set_screen_traits(traits_);
  // The lambda copies the pointer, not the flag, so the engine sees what next() sets for each
  // frame. Loads wait while the flag is true.
  engine.hold_loads_until([hold = hold_](const engine::SceneDef&) { return !*hold; });
  return engine.load_scene_now(recording_.scene);
}

// Prepares one frame and returns its time, or nothing once the end frame is reached. Call it once
// before each engine step, as step() does.
std::optional<float> Replay::next(engine::Engine& engine) {
  const long long frame = engine.frame();
  if (frame >= recording_.end_frame) return std::nullopt;
  *hold_ = false;
  // The index only moves forward, so an event is handed over once, in recorded order. The <= also
  // takes in events of frames already gone by.
  for (; next_event_ < recording_.events.size() && recording_.events[next_event_].frame <= frame; ++next_event_) {
    const Recording::Event& e = recording_.events[next_event_];
    switch (e.kind) {
      case Kind::Down: engine.pointer().push_down(e.value); break;
      case Kind::Move: engine.pointer().push_move(e.value); break;
      case Kind::Up: engine.pointer().push_up(e.value); break;
      case Kind::Dt: dt_ = e.value.x; break;
      case Kind::Screen: screen_ = glm::ivec2(e.value); break;
      case Kind::Load: engine.load_scene(e.scene); break;
      case Kind::Key: engine.keyboard().push(e.key); break;
      case Kind::Traits: traits_ = e.traits; break;
      // Holds loads for this frame only, as the flag is cleared at the start of the next call.
      case Kind::Hold: *hold_ = true; break;
    }
  }
  // Set after the loop, so that the size and traits noted for this frame already apply to its
  // step.
  engine.set_screen_size(screen_);
  engine.set_screen_traits(traits_);
  // The frame time stays in force until another dt line, so a steady run needs few of them.
  return dt_;
}

// Returns false without stepping once the recording is over, so a plain while loop on it plays the
// whole run.
bool Replay::step(engine::Engine& engine) {
  const std::optional<float> dt = next(engine);
  if (dt) engine.step(*dt);
  return dt.has_value();
}

// Takes in each object's name, own active flag, position, rotation and scale, in the order the
// engine lists them. The same objects in another order give another hash, and a change to anything
// else goes unnoticed.
uint64_t scene_hash(const engine::Engine& engine) {
  uint64_t h = 14695981039346656037ull;
  for (const engine::GameObject* o : engine.objects()) {
    mix(h, o->name.data(), o->name.size());
    // Turned into a byte of exactly 0 or 1, so the hash does not depend on how a bool is stored.
    const unsigned char active = o->active_self() ? 1 : 0;
    mix(h, &active, 1);
    const engine::Transform& t = o->transform();
    const glm::vec3 p = t.position(), s = t.lossy_scale();
    const glm::quat q = t.rotation();
    const float pose[] = {p.x, p.y, p.z, q.w, q.x, q.y, q.z, s.x, s.y, s.z};
    mix_floats(h, pose, std::size(pose));
  }
  return h;
}

// Lists the store in key order and ends with the scene hash. The lines lack the int or text word
// of a recording, so they are for comparing, not for reading back.
std::string run_summary(engine::Engine& engine) {
  std::string out;
  for (const auto& [key, value] : engine.store().values()) {
    out += "store " + escaped(key) + " ";
    if (const int* i = std::get_if<int>(&value)) out += std::to_string(*i) + "\n";
    else out += escaped(std::get<std::string>(value)) + "\n";
  }
  // Sixteen hex digits and the terminator. Leading zeros are kept, so the hash has the same width
  // in each summary.
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(scene_hash(engine)));
  return out + "scene hash " + hex + "\n";
}

}  // namespace bankday
