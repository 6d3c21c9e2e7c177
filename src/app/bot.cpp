/*
 * Turns a bot's looks, waits and pointer moves into conditions that are polled once per frame.
 * Each wait is an Until whose condition, step name and deadline move into the coroutine's promise,
 * where Autoplay::tick() reads them, or run() for a nested part. Pointer actions push their event
 * at the call and then wait a frame. They share gesture_open_, which keeps stray taps out of a
 * stroke, and the seeded hand_.
 */
#include "app/bot.h"

#include <fnmatch.h>

#include <cmath>
#include <memory>


#include "app/screen_point.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/graphic.h"

namespace bankday {

// The deadline counts from the co_await, not from the making of the Until; the members are moved
// out, so an Until serves a single co_await.
void Until::await_suspend(BotTask::coro_handle h) {
  auto& p = h.promise();
  p.ready = std::move(ready);
  p.step = std::move(step);
  p.deadline = context.engine().time() + context.step_limit();
}

// The target is fixed at the call: made at frame 100, a count of 1 holds once frame() reads 101.
Until BotContext::frames(int count, std::string step) {
  const long long target = engine_.frame() + count;
  return until([this, target] { return engine_.frame() >= target; }, std::move(step));
}

Until BotContext::gone_or_frames(std::string name, int count, std::string step) {
  const long long target = engine_.frame() + count;
  return until([this, name = std::move(name), target] { return !is_visible(name) || engine_.frame() >= target; },
               std::move(step));
}

// The small margin absorbs rounding: twelve steps of 1/60 s may add up to a hair under 0.2, which
// would cost another frame.
Until BotContext::seconds(double s, std::string step) {
  const double target = engine_.time() + s;
  return until([this, target] { return engine_.time() + 1e-6 >= target; }, std::move(step));
}

// The condition keeps a reference to `at`, which must outlive the wait; once it holds, `at` has a
// value.
Until BotContext::on_screen(const std::string& name, std::optional<glm::vec2>& at) {
  return until(
      [this, name, &at] {
        const engine::GameObject* o = find_visible(name);
        return o && (at = screen_of(*o)).has_value();
      },
      "'" + name + "' to be on the screen");
}

// Visible means active in the hierarchy; the object may still be off the screen, which screen_of()
// tells.
engine::GameObject* BotContext::find_visible(const std::string& name) const {
  for (engine::GameObject* o : engine_.objects()) {
    if (o->name == name && o->active_in_hierarchy()) return o;
  }
  return nullptr;
}

// Depth first: a child's whole subtree is searched before its next sibling, and `root` itself is
// not tested.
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

// Empty both when the object is not visible and when it shows no text.
std::string BotContext::text_of(const std::string& name) const {
  engine::GameObject* o = find_visible(name);
  return o ? shown_text(*o).value_or("") : "";
}

void BotContext::set_clumsy(uint64_t seed) {
  clumsy_ = true;
  hand_.seed(seed);
}

// Advances the shared source, so adding or removing a draw changes every later one for the same
// seed.
double BotContext::draw(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(hand_); }

bool BotContext::fumble(double chance) { return clumsy_ && draw(0.0, 1.0) < chance; }

int BotContext::stroke_steps(int steady) {
  return clumsy_ ? std::uniform_int_distribution<int>(3, 6)(hand_) : steady;
}

glm::vec2 BotContext::off_target(glm::vec2 p) {
  if (!clumsy_) return p;
  // The square root spreads the misses evenly over the disc instead of crowding the centre: a draw
  // of 0.25 reaches 4 of the 8 px.
  const double angle = draw(0.0, 6.283185307179586), reach = kMiss * std::sqrt(draw(0.0, 1.0));
  return p + glm::vec2(static_cast<float>(reach * std::cos(angle)), static_cast<float>(reach * std::sin(angle)));
}

Until BotContext::press(glm::vec2 p) {
  engine_.pointer().push_down(off_target(p));
  gesture_open_ = true;
  return frames(1, "the press to land");
}

Until BotContext::move(glm::vec2 p) {
  engine_.pointer().push_move(off_target(p));
  return frames(1, "the pointer to move");
}

Until BotContext::release(glm::vec2 p) {
  engine_.pointer().push_up(off_target(p));
  gesture_open_ = false;
  return frames(1, "the release to land");
}

// At most one pointer event goes out per check, so press and release fall in separate frames. The
// phase and its data sit behind shared pointers because the lambda's own captures are const when
// it runs.
Until BotContext::tap_when_visible(std::string name, std::string step, double after, bool once) {
  enum class Phase { Looking, Pressed, Released, PressedAgain, ReleasedAgain };
  auto phase = std::make_shared<Phase>(Phase::Looking);
  auto at = std::make_shared<glm::vec2>();
  auto seen_at = std::make_shared<double>(-1.0);
  auto scene = std::make_shared<long long>(0);
  return until(
      [this, name = std::move(name), after, once, phase, at, seen_at, scene] {
        switch (*phase) {
          case Phase::Looking: {
            engine::GameObject* o = find_visible(name);
            auto p = o ? screen_of(*o) : std::nullopt;
            if (!p) return false;
            // Set at the first sighting and not reset, so a control that vanishes for a moment
            // does not restart the wait.
            if (*seen_at < 0.0) *seen_at = engine_.time();
            if (engine_.time() + 1e-6 < *seen_at + after) return false;
            *at = off_target(*p);
            *scene = engine_.scenes_loaded();
            engine_.pointer().push_down(*at);
            gesture_open_ = true;
            *phase = Phase::Pressed;
            return false;
          }
          case Phase::Pressed:
            // Lifts at the very point pressed, without a new miss.
            engine_.pointer().push_up(*at);
            gesture_open_ = false;
            *phase = Phase::Released;
            return false;
          case Phase::Released:
            // A clumsy hand taps every control twice; the second tap lands on
            // whatever the first left there, but never in the next scene.
            if (!clumsy_ || once || engine_.scenes_loaded() != *scene) return true;
            engine_.pointer().push_down(*at);
            gesture_open_ = true;
            *phase = Phase::PressedAgain;
            return false;
          case Phase::PressedAgain:
            engine_.pointer().push_up(*at);
            gesture_open_ = false;
            *phase = Phase::ReleasedAgain;
            return false;
          case Phase::ReleasedAgain:
            return true;
        }
        return true;
      },
      std::move(step));
}

// Only the outer wait's deadline is enforced, so the whole part must fit in one step limit,
// however many waits it holds. The part is resumed at most once per check.
Until BotContext::run(BotTask part, std::string step) {
  auto task = std::make_shared<BotTask>(std::move(part));
  return until(
      [task] {
        BotTask::coro_handle h = task->handle();
        if (!h || h.done()) return true;
        BotTask::promise_type& p = h.promise();
        if (!p.ready || p.ready()) {
          p.ready = nullptr;
          h.resume();
        }
        return h.done();
      },
      std::move(step));
}

Until BotContext::move_on_from_panel() {
  // A little over the count-up's second, so the label is seen at its end.
  return tap_when_visible("Get_EndLevel_Reward_Then_Transport", "the NEXT control after the money counts up", 1.2);
}

}  // namespace bankday
