#include "app/bot.h"

#include <fnmatch.h>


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

engine::GameObject* BotContext::find_visible(const std::string& name) const {
  for (engine::GameObject* o : engine_.objects()) {
    if (o->name == name && o->active_in_hierarchy()) return o;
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

}  // namespace bankday
