#include "app/bot.h"

#include <fnmatch.h>

#include <memory>


#include "app/screen_point.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/graphic.h"

namespace bankday {

void Until::await_suspend(BotTask::coro_handle h) {
  auto& p = h.promise();
  p.ready = std::move(ready);
  p.step = std::move(step);
  p.deadline = context.engine().time() + context.step_limit();
}

Until BotContext::frames(int count, std::string step) {
  const long long target = engine_.frame() + count;
  return until([this, target] { return engine_.frame() >= target; }, std::move(step));
}

Until BotContext::seconds(double s, std::string step) {
  const double target = engine_.time() + s;
  return until([this, target] { return engine_.time() + 1e-6 >= target; }, std::move(step));
}

Until BotContext::on_screen(const std::string& name, std::optional<glm::vec2>& at) {
  return until(
      [this, name, &at] {
        const engine::GameObject* o = find_visible(name);
        return o && (at = screen_of(*o)).has_value();
      },
      "'" + name + "' to be on the screen");
}

engine::GameObject* BotContext::find_visible(const std::string& name) const {
  for (engine::GameObject* o : engine_.objects()) {
    if (o->name == name && o->active_in_hierarchy()) return o;
  }
  return nullptr;
}

engine::GameObject* BotContext::find_visible_under(const engine::GameObject& root, const std::string& name) const {
  for (engine::Transform* child : root.transform().children()) {
    engine::GameObject& o = child->game_object();
    if (!o.active_in_hierarchy()) continue;
    if (o.name == name) return &o;
    if (engine::GameObject* found = find_visible_under(o, name)) return found;
  }
  return nullptr;
}

std::vector<engine::GameObject*> BotContext::visible_matching(const std::string& glob) const {
  std::vector<engine::GameObject*> out;
  for (engine::GameObject* o : engine_.objects()) {
    if (o->active_in_hierarchy() && fnmatch(glob.c_str(), o->name.c_str(), 0) == 0) out.push_back(o);
  }
  return out;
}

std::optional<glm::vec2> BotContext::screen_of(const engine::GameObject& object) const { return screen_point(object); }

std::string BotContext::text_of(const std::string& name) const {
  engine::GameObject* o = find_visible(name);
  return o ? shown_text(*o).value_or("") : "";
}

Until BotContext::press(glm::vec2 p) {
  engine_.pointer().push_down(p);
  return frames(1, "the press to land");
}

Until BotContext::move(glm::vec2 p) {
  engine_.pointer().push_move(p);
  return frames(1, "the pointer to move");
}

Until BotContext::release(glm::vec2 p) {
  engine_.pointer().push_up(p);
  return frames(1, "the release to land");
}

Until BotContext::tap_when_visible(std::string name, std::string step, double after) {
  enum class Phase { Looking, Pressed, Released };
  auto phase = std::make_shared<Phase>(Phase::Looking);
  auto at = std::make_shared<glm::vec2>();
  auto seen_at = std::make_shared<double>(-1.0);
  return until(
      [this, name = std::move(name), after, phase, at, seen_at] {
        switch (*phase) {
          case Phase::Looking: {
            engine::GameObject* o = find_visible(name);
            auto p = o ? screen_of(*o) : std::nullopt;
            if (!p) return false;
            if (*seen_at < 0.0) *seen_at = engine_.time();
            if (engine_.time() + 1e-6 < *seen_at + after) return false;
            *at = *p;
            engine_.pointer().push_down(*at);
            *phase = Phase::Pressed;
            return false;
          }
          case Phase::Pressed:
            engine_.pointer().push_up(*at);
            *phase = Phase::Released;
            return false;
          case Phase::Released:
            return true;
        }
        return true;
      },
      std::move(step));
}

Until BotContext::move_on_from_panel() {
  // A little over the count-up's second, so the label is seen at its end.
  return tap_when_visible("Get_EndLevel_Reward_Then_Transport", "the NEXT control after the money counts up", 1.2);
}

}  // namespace bankday
