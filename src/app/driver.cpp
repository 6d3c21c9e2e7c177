#include "app/driver.h"

#include <fnmatch.h>

#include <cmath>

#include <nlohmann/json.hpp>

#include "app/screen_point.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/graphic.h"

namespace bankday {
namespace {

using json = nlohmann::json;

json error(const std::string& message) { return {{"ok", false}, {"error", message}}; }

json frame_reply(const engine::Engine& e) {
  return {{"ok", true}, {"frame", e.frame()}, {"time", e.time()}, {"scene", e.active_scene_index()}};
}

engine::Value to_value(const json& j) {
  if (j.is_boolean()) return j.get<bool>();
  if (j.is_number_integer()) return j.get<int>();
  if (j.is_number()) return j.get<float>();
  if (j.is_string()) return j.get<std::string>();
  return {};
}

bool get_point(const json& j, glm::vec2& out) {
  if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) return false;
  out = {j[0].get<float>(), j[1].get<float>()};
  return true;
}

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
  json cmd = json::parse(line, nullptr, false);
  auto reply = [&]() -> json {
    if (cmd.is_discarded()) return error("malformed JSON");
    if (!cmd.is_object()) return error("a command is a JSON object");
    if (!cmd.contains("op") || !cmd["op"].is_string()) return error("missing \"op\"");
    const std::string op = cmd["op"];
    engine::Engine& e = engine_;

    auto step_frames = [&](long long frames, float dt) {
      for (long long i = 0; i < frames && !quit_; ++i) e.step(dt);
    };
    auto number = [&](const char* key, double fallback) {
      return cmd.contains(key) && cmd[key].is_number() ? cmd[key].get<double>() : fallback;
    };

    if (op == "step") {
      if (cmd.contains("frames") && !cmd["frames"].is_number_integer()) return error("\"frames\" must be an integer");
      const long long frames = cmd.value("frames", 1LL);
      if (frames < 0) return error("\"frames\" must not be negative");
      if (cmd.contains("dt") && !cmd["dt"].is_number()) return error("\"dt\" must be a number");
      const float dt = static_cast<float>(number("dt", default_dt_));
      if (!(dt > 0.0f) || !std::isfinite(dt)) return error("\"dt\" must be a positive number of seconds");
      step_frames(frames, dt);
      return frame_reply(e);
    }
    if (op == "scene") {
      return {{"ok", true}, {"index", e.active_scene_index()}, {"name", e.active_scene_name()}, {"count", e.scene_count()}};
    }
    if (op == "load") {
      if (!cmd.contains("index") || !cmd["index"].is_number_integer()) return error("missing integer \"index\"");
      const long long index = cmd["index"];
      if (index < 0 || index >= e.scene_count()) {
        return error("scene index " + std::to_string(index) + " is outside the build list (0.." +
                     std::to_string(e.scene_count() - 1) + ")");
      }
      e.load_scene(static_cast<int>(index));
      e.step(default_dt_);  // the load happens at the end of this frame
      return {{"ok", true}, {"index", e.active_scene_index()}, {"name", e.active_scene_name()}, {"frame", e.frame()}};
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
      glm::vec2 p;
      if (!cmd.contains("x") || !cmd.contains("y") || !cmd["x"].is_number() || !cmd["y"].is_number()) {
        return error("pointer needs numbers \"x\" and \"y\"");
      }
      p = {cmd["x"].get<float>(), cmd["y"].get<float>()};
      const std::string phase = cmd.contains("phase") && cmd["phase"].is_string() ? cmd["phase"].get<std::string>() : "";
      if (phase == "down") e.pointer().push_down(p);
      else if (phase == "move") e.pointer().push_move(p);
      else if (phase == "up") e.pointer().push_up(p);
      else return error("\"phase\" must be \"down\", \"move\" or \"up\"");
      return {{"ok", true}};
    }
    if (op == "tap") {
      glm::vec2 p;
      if (cmd.contains("name")) {
        if (!cmd["name"].is_string()) return error("\"name\" must be a string");
        const std::string name = cmd["name"];
        engine::GameObject* o = e.find(name);
        if (!o) return error("no object named '" + name + "'");
        if (!o->active_in_hierarchy()) return error("object '" + name + "' is not visible");
        auto sp = screen_point(*o);
        if (!sp) return error("object '" + name + "' is not on the screen");
        p = *sp;
      } else if (cmd.contains("x") && cmd.contains("y") && cmd["x"].is_number() && cmd["y"].is_number()) {
        p = {cmd["x"].get<float>(), cmd["y"].get<float>()};
      } else {
        return error("tap needs \"name\" or numbers \"x\" and \"y\"");
      }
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
      if (!cmd.contains("points") || !cmd["points"].is_array() || cmd["points"].size() < 2) {
        return error("drag needs \"points\": at least two [x, y] pairs");
      }
      std::vector<glm::vec2> points;
      for (auto& jp : cmd["points"]) {
        glm::vec2 p;
        if (!get_point(jp, p)) return error("each drag point is [x, y]");
        points.push_back(p);
      }
      e.pointer().push_down(points.front());
      e.step(default_dt_);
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
      if (!o) return error("no object named '" + name + "'");
      if (!o->has_operation(method)) return error("object '" + name + "' has no operation '" + method + "'");
      o->call(method, cmd.contains("arg") ? to_value(cmd["arg"]) : engine::Value{});
      return {{"ok", true}};
    }
    if (op == "store") {
      json values = json::object();
      for (auto& [key, v] : e.store().values()) {
        if (auto* i = std::get_if<int>(&v)) values[key] = *i;
        else values[key] = std::get<std::string>(v);
      }
      return {{"ok", true}, {"values", values}};
    }
    if (op == "log") {
      if (cmd.contains("since") && !cmd["since"].is_number_integer()) return error("\"since\" must be an integer");
      const long long since = cmd.value("since", 0LL);
      uint64_t next = 0;
      json lines = json::array();
      for (auto& l : engine::Log::since(since < 0 ? 0 : static_cast<uint64_t>(since), &next)) {
        lines.push_back({{"level", l.level == engine::LogLevel::Info ? "info" : "warning"}, {"text", l.text}});
      }
      return {{"ok", true}, {"lines", lines}, {"next", next}};
    }
    if (op == "quit") {
      quit_ = true;
      return {{"ok", true}};
    }
    return error("unknown op '" + op + "'");
  }();
  return reply.dump(-1, ' ', false, json::error_handler_t::replace);
}

}  // namespace bankday
