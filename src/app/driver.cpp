/*
 * Lets another program play the game through text: each line that is not blank is one JSON command
 * and gets one JSON line in reply. serve gathers the lines and bounds their length, handle checks
 * a command and carries it out, and the helpers turn JSON values into checked numbers, points and
 * arguments or refuse them. Frames advance only while a step, load, tap or drag command runs, so
 * the game stands still between lines and a pointer event waits for a later command to step it.
 * quit_ ends the loop once its own reply is out.
 */
#include "app/driver.h"

#include <fnmatch.h>

#include <cmath>
#include <istream>
#include <limits>
#include <optional>
#include <ostream>

#include <nlohmann/json.hpp>

#include "app/screen_point.h"
#include "platform/base/log.h"
#include "platform/core/engine.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/graphic.h"

namespace bankday {
namespace {

using json = nlohmann::json;

json error(const std::string& message) { return {{"ok", false}, {"error", message}}; }

// A piece of the input inside an error: quoted, and cut to a short prefix so
// that a huge name does not come back whole.
std::string shown(std::string_view text) {
  // A name of 200 bytes comes back as its first 64 followed by "...' (200 bytes)". The cut counts
  // bytes and may split a UTF-8 character, which the final dump has to cope with.
  constexpr size_t kShown = 64;
  if (text.size() <= kShown) return "'" + std::string(text) + "'";
  return "'" + std::string(text.substr(0, kShown)) + "...' (" + std::to_string(text.size()) + " bytes)";
}

// How deeply arrays and objects nest in a line, counted before parsing so that
// a line of a million '[' costs nothing to refuse.
size_t nesting_depth(std::string_view line) {
  // Brackets inside strings do not count, so {"a":"[["} has depth 1. Whether brackets match is
  // left to the parser; the depth > 0 test only keeps a stray ']' from wrapping the unsigned
  // counter.
  size_t depth = 0, deepest = 0;
  bool in_string = false, escaped = false;
  for (char c : line) {
    if (in_string) {
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') in_string = false;
    } else if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      deepest = std::max(deepest, ++depth);
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return deepest;
}

// An integer field within [low, high]; nothing when it is not an integer or
// lies outside (a huge unsigned value is refused, never wrapped).
std::optional<long long> integer_in(const json& j, long long low, long long high) {
  // The parser keeps integers without a minus sign as unsigned, so most values come this way.
  // Comparing before the cast matters: 18446744073709551615 would turn into -1. `low` is not
  // looked at here, which holds as long as callers pass 0 or less for it.
  if (j.is_number_unsigned()) {
    const auto v = j.get<unsigned long long>();
    if (v > static_cast<unsigned long long>(high)) return std::nullopt;
    return static_cast<long long>(v);
  }
  if (!j.is_number_integer()) return std::nullopt;
  const auto v = j.get<long long>();
  if (v < low || v > high) return std::nullopt;
  return v;
}

// A pointer coordinate: a finite number of pixels, off the screen allowed but
// not beyond any screen (the physics turns them into whole pixels).
constexpr double kMaxCoordinate = 1e6;
std::optional<float> coordinate(const json& j) {
  if (!j.is_number()) return std::nullopt;
  const double v = j.get<double>();
  // Judged as a double before narrowing to float; the limit itself, 1000000 on either side, still
  // passes.
  if (!std::isfinite(v) || std::fabs(v) > kMaxCoordinate) return std::nullopt;
  return static_cast<float>(v);
}
// Shared wording for the error replies. The numbers are spelled out, so they must be changed
// together with kMaxCoordinate.
const std::string kCoordinates = "numbers of pixels from -1000000 to 1000000";

// "x" and "y" of a command as a screen point.
std::optional<glm::vec2> point_of(const json& cmd) {
  // The keys are tested first because operator[] on a const json object must not be used with a
  // missing key.
  if (!cmd.contains("x") || !cmd.contains("y")) return std::nullopt;
  const auto x = coordinate(cmd["x"]), y = coordinate(cmd["y"]);
  if (!x || !y) return std::nullopt;
  return glm::vec2(*x, *y);
}

json frame_reply(const engine::Engine& e) {
  return {{"ok", true}, {"frame", e.frame()}, {"time", e.time()}, {"scene", e.active_scene_index()}};
}

// An operation's argument; nothing for a number that no int or float holds.
std::optional<engine::Value> to_value(const json& j) {
  // Whole numbers are tested before is_number, which is true for them too: 3 becomes an int, 3.0 a
  // float, and 3000000000 is refused rather than turned into a float. Null, arrays and objects
  // give an empty Value, the same as leaving "arg" out.
  if (j.is_boolean()) return engine::Value(j.get<bool>());
  if (j.is_number_integer()) {
    const auto v = integer_in(j, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    if (!v) return std::nullopt;
    return engine::Value(static_cast<int>(*v));
  }
  if (j.is_number()) {
    const double v = j.get<double>();
    if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max()) return std::nullopt;
    return engine::Value(static_cast<float>(v));
  }
  if (j.is_string()) return engine::Value(j.get<std::string>());
  return engine::Value{};
}

// `out` is written only when both coordinates pass, so a refused pair leaves it as it was.
bool get_point(const json& j, glm::vec2& out) {
  if (!j.is_array() || j.size() != 2) return false;
  const auto x = coordinate(j[0]), y = coordinate(j[1]);
  if (!x || !y) return false;
  out = {*x, *y};
  return true;
}

// "text" and "screen" are left out when the object has none, so a reader must test for those keys.
// "visible" is the same test that tap applies to an object given by name.
json describe(const engine::GameObject& o) {
  json components = json::array();
  for (auto& c : o.components()) components.push_back(c->type_name());
  const glm::vec3 w = o.transform().position();
  json d = {{"path", o.path()},
            {"active", o.active_self()},
            {"visible", o.active_in_hierarchy()},
            {"components", components},
            {"world", {w.x, w.y, w.z}}};
  if (auto text = shown_text(o)) d["text"] = *text;
  if (auto p = screen_point(o)) d["screen"] = {p->x, p->y};
  return d;
}

}  // namespace

Driver::Driver(engine::Engine& engine, float default_dt) : engine_(engine), default_dt_(default_dt) {}

std::string Driver::handle(std::string_view line) {
  json cmd;
  // The checks and the operation run in a lambda called on the spot, so each return ends the
  // command with its reply and the text is produced in one place below.
  auto reply = [&]() -> json {
    // The tests on the raw text come first, so the parser sees only lines already bounded in
    // length and depth.
    if (line.size() > kMaxLineBytes) return error("a command line is at most " + std::to_string(kMaxLineBytes) + " bytes");
    if (nesting_depth(line) > kMaxDepth) return error("a command nests at most " + std::to_string(kMaxDepth) + " levels deep");
    // The false turns exceptions off: malformed text gives a discarded value, which the next line
    // tests.
    cmd = json::parse(line, nullptr, false);
    if (cmd.is_discarded()) return error("malformed JSON");
    if (!cmd.is_object()) return error("a command is a JSON object");
    if (!cmd.contains("op") || !cmd["op"].is_string()) return error("missing \"op\"");
    const std::string op = cmd["op"];
    engine::Engine& e = engine_;

    if (op == "step") {
      long long frames = 1;
      if (cmd.contains("frames")) {
        // 0 is allowed and answers with the current frame, time and scene without advancing the
        // game.
        const auto n = integer_in(cmd["frames"], 0, kMaxStepFrames);
        if (!n) return error("\"frames\" must be an integer from 0 to " + std::to_string(kMaxStepFrames) + "; step in pieces");
        frames = *n;
      }
      float dt = default_dt_;
      if (cmd.contains("dt")) {
        // As on the command line: a frame step above 0 and at most one second,
        // judged as the float the frame gets (1e-300 rounds to 0).
        const double v = cmd["dt"].is_number() ? cmd["dt"].get<double>() : 0.0;
        dt = v > 0.0 && v <= kMaxDt ? static_cast<float>(v) : 0.0f;
        if (!(dt > 0.0f)) return error("\"dt\" must be a number of seconds above 0 and at most 1");
      }
      for (long long i = 0; i < frames && !quit_; ++i) e.step(dt);
      return frame_reply(e);
    }
    if (op == "scene") {
      return {{"ok", true}, {"index", e.active_scene_index()}, {"name", e.active_scene_name()}, {"count", e.scene_count()}};
    }
    if (op == "load") {
      if (!cmd.contains("index") || !cmd["index"].is_number_integer()) return error("missing integer \"index\"");
      const auto index = integer_in(cmd["index"], 0, e.scene_count() - 1);
      if (!index) {
        return error("scene index " + cmd["index"].dump() + " is outside the build list (0.." +
                     std::to_string(e.scene_count() - 1) + ")");
      }
      e.load_scene(static_cast<int>(*index));
      e.step(default_dt_);  // the load happens at the end of this frame
      // Read after the step, so index and name are those of the scene really active, which is
      // still the old one while the load is held back.
      json r = {{"ok", true}, {"index", e.active_scene_index()}, {"name", e.active_scene_name()}, {"frame", e.frame()}};
      // The game holds it back (the web page's levels are not in yet): it goes ahead by itself later.
      if (const engine::SceneDef* held = e.pending_scene()) r["waiting"] = held->name;
      return r;
    }
    if (op == "find") {
      const bool by_name = cmd.contains("name"), by_match = cmd.contains("match"), by_component = cmd.contains("component");
      if (!by_name && !by_match && !by_component) return error("find needs \"name\", \"match\" or \"component\"");
      if ((by_name && !cmd["name"].is_string()) || (by_match && !cmd["match"].is_string()) ||
          (by_component && !cmd["component"].is_string())) {
        return error("\"name\", \"match\" and \"component\" are strings");
      }
      json objects = json::array();
      for (engine::GameObject* o : e.objects()) {
        // The filters add up: an object must pass each one that was given. "match" is a shell
        // pattern, so "Note*" finds Note1, and a literal '[' has to be written as "[[]".
        if (by_name && o->name != cmd["name"].get<std::string>()) continue;
        if (by_match && fnmatch(cmd["match"].get<std::string>().c_str(), o->name.c_str(), 0) != 0) continue;
        if (by_component) {
          const std::string wanted = cmd["component"];
          bool found = false;
          for (auto& c : o->components()) found = found || c->type_name() == wanted;
          if (!found) continue;
        }
        objects.push_back(describe(*o));
      }
      return {{"ok", true}, {"objects", objects}};
    }
    if (op == "pointer") {
      const auto at = point_of(cmd);
      if (!at) return error("pointer needs \"x\" and \"y\", " + kCoordinates);
      const glm::vec2 p = *at;
      // A missing phase, or one that is not a string, becomes empty and ends in the refusal below
      // with nothing pushed.
      const std::string phase = cmd.contains("phase") && cmd["phase"].is_string() ? cmd["phase"].get<std::string>() : "";
      if (phase == "down") e.pointer().push_down(p);
      else if (phase == "move") e.pointer().push_move(p);
      else if (phase == "up") e.pointer().push_up(p);
      else return error("\"phase\" must be \"down\", \"move\" or \"up\"");
      return {{"ok", true}};
    }
    if (op == "tap") {
      glm::vec2 p;
      // A name wins over x and y when both are given. The reply carries the point used, so the
      // caller learns where the name was found.
      if (cmd.contains("name")) {
        if (!cmd["name"].is_string()) return error("\"name\" must be a string");
        const std::string name = cmd["name"];
        engine::GameObject* o = e.find(name);
        if (!o) return error("no object named " + shown(name));
        if (!o->active_in_hierarchy()) return error("object " + shown(name) + " is not visible");
        auto sp = screen_point(*o);
        if (!sp) return error("object " + shown(name) + " is not on the screen");
        p = *sp;
      } else if (const auto at = point_of(cmd)) {
        p = *at;
      } else {
        return error("tap needs \"name\" or \"x\" and \"y\", " + kCoordinates);
      }
      // Press and release get a frame each, so a tap moves the game on by two frames and the game
      // sees the finger down before it lifts.
      e.pointer().push_down(p);
      e.step(default_dt_);
      e.pointer().push_up(p);
      e.step(default_dt_);
      json r = frame_reply(e);
      r["x"] = p.x;
      r["y"] = p.y;
      return r;
    }
    if (op == "drag") {
      // One frame a point, so a drag is bounded as a step is.
      if (!cmd.contains("points") || !cmd["points"].is_array() || cmd["points"].size() < 2 ||
          cmd["points"].size() > static_cast<size_t>(kMaxStepFrames)) {
        return error("drag needs \"points\": from two to " + std::to_string(kMaxStepFrames) + " [x, y] pairs");
      }
      // All points are checked before the first one is pushed, so a bad pair in the middle does
      // not leave a finger held down.
      std::vector<glm::vec2> points;
      for (auto& jp : cmd["points"]) {
        glm::vec2 p;
        if (!get_point(jp, p)) return error("each drag point is [x, y], " + kCoordinates);
        points.push_back(p);
      }
      e.pointer().push_down(points.front());
      e.step(default_dt_);
      // Covers the points between the first and the last. The last gets a move and then a release
      // in separate frames, so three points take four frames: down, move, move, up.
      for (size_t i = 1; i + 1 < points.size(); ++i) {
        e.pointer().push_move(points[i]);
        e.step(default_dt_);
      }
      e.pointer().push_move(points.back());
      e.step(default_dt_);
      e.pointer().push_up(points.back());
      e.step(default_dt_);
      return frame_reply(e);
    }
    if (op == "call") {
      if (!cmd.contains("name") || !cmd["name"].is_string()) return error("call needs \"name\"");
      if (!cmd.contains("method") || !cmd["method"].is_string()) return error("call needs \"method\"");
      const std::string name = cmd["name"], method = cmd["method"];
      engine::GameObject* o = e.find(name);
      if (!o) return error("no object named " + shown(name));
      if (!o->has_operation(method)) return error("object " + shown(name) + " has no operation " + shown(method));
      // An absent optional means a number that was refused, an empty Value means that no argument
      // was given; the two must stay apart.
      const std::optional<engine::Value> arg = cmd.contains("arg") ? to_value(cmd["arg"]) : engine::Value{};
      if (!arg) return error("\"arg\" is a number no int or float holds");
      // Runs at once, between frames; no step follows, so effects that need a frame show only
      // after a later command.
      o->call(method, *arg);
      return {{"ok", true}};
    }
    if (op == "store") {
      json values = json::object();
      for (auto& [key, v] : e.store().values()) {
        // Whatever is not an int is read as a string, and std::get throws on any other type, so a
        // new kind of stored value needs its own case here.
        if (auto* i = std::get_if<int>(&v)) values[key] = *i;
        else values[key] = std::get<std::string>(v);
      }
      return {{"ok", true}, {"values", values}};
    }
    if (op == "log") {
      long long since = 0;
      if (cmd.contains("since")) {
        const auto n = integer_in(cmd["since"], std::numeric_limits<long long>::min(), std::numeric_limits<long long>::max());
        if (!n) return error("\"since\" must be an integer");
        since = *n;
      }
      uint64_t next = 0;
      json lines = json::array();
      // A negative "since" is read as 0; cast directly, -1 would become the largest 64-bit number.
      for (auto& l : engine::Log::since(since < 0 ? 0 : static_cast<uint64_t>(since), &next)) {
        lines.push_back({{"level", l.level == engine::LogLevel::Info ? "info" : "warning"}, {"text", l.text}});
      }
      return {{"ok", true}, {"lines", lines}, {"next", next}};
    }
    if (op == "quit") {
      // Only sets the flag: this reply is still written, and serve leaves at its next loop test.
      quit_ = true;
      return {{"ok", true}};
    }
    return error("unknown op " + shown(op));
  }();
  // The -1 keeps the reply on a single line, as the protocol needs. The replace handler swaps
  // invalid UTF-8 for a replacement character, where the default handler would throw.
  return reply.dump(-1, ' ', false, json::error_handler_t::replace);
}

void Driver::serve(std::istream& in, std::ostream& out) {
  std::string line;
  std::streambuf* source = in.rdbuf();
  while (!quit_) {
    // Gathers at most one byte beyond the limit; the rest of a longer line is skipped.
    line.clear();
    bool longer = false, ended = false;
    // Reads byte by byte from the stream buffer, because getline would gather a line of any length
    // before its size could be checked.
    for (int c = source->sbumpc();; c = source->sbumpc()) {
      if (c == std::char_traits<char>::eof()) break;
      if (c == '\n') {
        ended = true;
        break;
      }
      // The one extra byte makes the size check in handle fail, so a line that is too long gets an
      // error reply instead of being cut and run.
      if (line.size() <= kMaxLineBytes) line.push_back(static_cast<char>(c));
      else longer = true;
    }
    if (!ended && line.empty()) return;  // the end of the input
    // Blank lines get no reply, including a lone '\r' from a CRLF sender. A line that is too long
    // is answered even if the part gathered is blank.
    if (!longer && line.find_first_not_of(" \t\r") == std::string::npos) continue;
    // Flushed after each reply, since a client that waits for the answer before sending more would
    // otherwise wait on buffered text.
    out << handle(line) << '\n' << std::flush;
    // A last line without a newline has still been run and answered; after it there is nothing
    // left to read.
    if (!ended) return;
  }
}

}  // namespace bankday
