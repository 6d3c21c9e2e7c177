/*
 * Drives one bot per scene from the frame loop and keeps the run's accounts. On a new scene load,
 * tick() checks what the previous level stored, records the new starting values and starts the
 * next bot. It then watches for a level that stands still, lets a clumsy run take the frame, and
 * resumes the bot's coroutine once its wait holds. Both fail() and finish() set finished_, after
 * which tick() does nothing more.
 */
#include "app/autoplay.h"

#include <algorithm>

#include "app/bots/bots.h"
#include "app/level_table.h"
#include "app/screen_point.h"
#include "frame/reward.h"
#include "platform/base/log.h"
#include "platform/core/engine.h"
#include "platform/ui/ui_input.h"

namespace bankday {

Autoplay::Autoplay(engine::Engine& engine, double step_limit_seconds)
    : engine_(engine), context_(engine, step_limit_seconds) {}

Autoplay::~Autoplay() = default;

// Call before the first tick(): the turn and stray times are drawn as a scene loads, and until
// then both stand at 0 and would fall due at once.
void Autoplay::set_clumsy(uint64_t seed) {
  clumsy_seed_ = seed;
  context_.set_clumsy(seed);
}

// A stray tap spans two calls, down in one and up in the next; returning true makes tick() leave
// the bot alone for that frame.
bool Autoplay::disturb() {
  engine::Pointer& pointer = engine_.pointer();
  if (stray_) {
    pointer.push_up(*stray_);
    stray_.reset();
    return true;
  }
  if (context_.gesture_open() || pointer.held()) return false;
  const double now = engine_.time();
  if (!turned_ && now >= turn_at_) {
    // Landscape to upright or back, mid-level.
    const glm::ivec2 size = engine_.screen_size();
    engine_.set_screen_size({size.y, size.x});
    turned_ = true;
    return false;
  }
  if (now < next_stray_) return false;
  // Drawn before the point is tested, so a point over a screen control gives up this tap instead
  // of trying again next frame.
  next_stray_ = now + context_.draw(1.0, 3.0);
  const glm::vec2 size(engine_.screen_size());
  const glm::vec2 at(static_cast<float>(context_.draw(0.0, size.x)), static_cast<float>(context_.draw(0.0, size.y)));
  if (!engine::ui_elements_at(engine_, at).empty()) return false;  // the scene, not a screen control
  pointer.push_down(at);
  stray_ = at;
  return true;
}

// Dropping the bot destroys its coroutine, so callers build the message first: it quotes the step
// text held in the promise.
void Autoplay::fail(const std::string& message) {
  failure_ = message;
  if (clumsy_seed_) failure_ += " (clumsy play, seed " + std::to_string(*clumsy_seed_) + ")";
  finished_ = true;
  bot_ = BotTask();
}

namespace {
// The day a level reads: 0 (never started) is day 1.
int day_of(const engine::Store& store) { return std::max(1, store.get_int("day")); }
}  // namespace

// Checks the run's totals as well as its single levels: with a reward of 30, four paying levels
// must add 120 money and 4 days.
void Autoplay::finish() {
  finished_ = true;
  const int money = engine_.store().get_int("money");
  const int day = day_of(engine_.store());
  if (money_at_start_ >= 0 &&
      (money - money_at_start_ != kLevelReward * paying_levels_ || day - day_at_start_ != paying_levels_)) {
    fail("autoplay: the store ends at money " + std::to_string(money) + " and day " + std::to_string(day) + ", not " +
         std::to_string(money_at_start_ + kLevelReward * paying_levels_) + " and " +
         std::to_string(day_at_start_ + paying_levels_) + " after " + std::to_string(paying_levels_) +
         " paying levels (last: " + previous_name_ + ")");
    return;
  }
  engine::Log::info("Autoplay: every level played (" + std::to_string(levels_played_) + ")");
}

// Money and day must move together. With a reward of 30, going from 60 on day 3 to 90 on day 4 is
// paid, staying at 60 on day 3 is unpaid, and 90 on day 3 fails.
bool Autoplay::check_reward(int money, int day) {
  const int paid = money - money_at_level_start_, days = day - day_at_level_start_;
  if ((paid == 0 && days == 0) || (paid == kLevelReward && days == 1)) {
    paying_levels_ += paid == kLevelReward ? 1 : 0;
    return true;
  }
  fail("autoplay: scene " + std::to_string(previous_index_) + " '" + previous_name_ + "' stored money +" +
       std::to_string(paid) + " and day +" + std::to_string(days) + "; a level pays +" + std::to_string(kLevelReward) +
       " and one day, or nothing");
  return false;
}

uint64_t Autoplay::progress_signature() const {
  uint64_t h = 1469598103934665603ull;
  auto mix = [&h](std::string_view s) {
    for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
    // Closes each string, so "ab" then "c" hashes differently from "a" then "bc".
    h = (h ^ 0xffu) * 1099511628211ull;
  };
  for (engine::GameObject* o : engine_.objects()) {
    if (!o->active_in_hierarchy()) continue;
    mix(o->name);
    const engine::Transform* parent = o->transform().parent();
    // The handle index tells parents of the same name apart, so moving an object between them
    // counts as a change.
    mix(parent ? parent->game_object().name + "#" + std::to_string(parent->game_object().handle().index) : "-");
    if (const auto text = shown_text(*o)) mix(*text);
  }
  return h;
}

// What the screen shows, for a stuck run's message: the texts in view.
std::string Autoplay::level_state() const {
  std::string out;
  int shown = 0;
  for (engine::GameObject* o : engine_.objects()) {
    if (!o->active_in_hierarchy()) continue;
    const auto text = shown_text(*o);
    if (!text || text->empty() || !screen_point(*o)) continue;
    // The thirteenth text finds the count at 12 and ends the list.
    if (shown++ == 12) {
      out += ", ...";
      break;
    }
    out += (out.empty() ? "" : ", ") + o->name + " \"" + *text + "\"";
  }
  return out.empty() ? "no text on the screen" : "showing " + out;
}

// The level stopped at its final state and will load nothing: after the last
// level the list has been played; before it, go on to the next one.
void Autoplay::move_past_stopped_level() {
  // With the flag cleared, a tick before the load lands waits for the next scene instead of asking
  // for it again.
  context_.clear_level_stopped();
  previous_stopped_ = true;
  const int index = engine_.active_scene_index();
  const std::string stopped =
      "Autoplay: scene " + std::to_string(index) + " '" + engine_.active_scene_name() + "' stops at its last state";
  if (index >= engine_.scene_count() - 1) {
    engine::Log::info(stopped);
    finish();
    return;
  }
  engine::Log::info(stopped + "; going on to scene " + std::to_string(index + 1));
  engine_.load_scene(index + 1);
}

void Autoplay::start_bot() {
  context_.clear_level_stopped();
  bot_ = BotTask();
  bot_done_at_ = engine_.time();
  const PlayScene play = bot_for(engine_.active_scene_name());
  if (!play) {
    fail("autoplay: no bot plays scene " + std::to_string(engine_.active_scene_index()) + " '" +
         engine_.active_scene_name() + "'");
    return;
  }
  // The coroutine starts suspended: none of the bot's own code runs until tick() resumes it.
  bot_ = play(context_);
}

bool Autoplay::tick() {
  if (finished_) return false;
  // Counting loads instead of comparing indices also catches a reload of the same scene.
  if (engine_.scenes_loaded() != seen_loads_) {
    const int index = engine_.active_scene_index();
    const int money = engine_.store().get_int("money");
    const int day = day_of(engine_.store());
    if (money_at_start_ < 0) {
      money_at_start_ = money;
      day_at_start_ = day;
    } else if (previous_index_ >= 1 && !check_reward(money, day)) {
      return false;
    }
    // Played through the list once: the last level has handed over to scene 1.
    if (seen_loads_ >= 0 && index == 1 && previous_index_ == engine_.scene_count() - 1) {
      finish();
      return false;
    }
    if (previous_index_ >= 1 && !previous_stopped_ && money <= money_at_level_start_) {
      engine::Log::info("Autoplay: scene " + std::to_string(previous_index_) + " '" + previous_name_ + "' paid nothing");
    }
    // Overwritten only now, as the checks above compare against the previous level's values.
    seen_loads_ = engine_.scenes_loaded();
    previous_index_ = index;
    previous_name_ = engine_.active_scene_name();
    previous_stopped_ = false;
    money_at_level_start_ = money;
    day_at_level_start_ = day;
    if (index >= 1) ++levels_played_;
    if (clumsy_seed_) {
      turned_ = false;
      turn_at_ = engine_.time() + context_.draw(2.0, 8.0);
      next_stray_ = engine_.time() + context_.draw(0.5, 2.0);
    }
    start_bot();
    if (finished_) return false;
  }
  // A load the game holds back (the web page's levels still on their way):
  // nothing for the bot to do until it goes ahead, however long it takes.
  if (engine_.scene_load_pending()) return true;

  const std::string level =
      "scene " + std::to_string(engine_.active_scene_index()) + " '" + engine_.active_scene_name() + "'";
  auto h = bot_.handle();
  // Stuck whatever the bot does: nothing the level shows has changed for 30 s.
  if (const uint64_t now = progress_signature(); now != signature_) {
    signature_ = now;
    progressed_at_ = engine_.time();
  } else if (engine_.time() > progressed_at_ + kStuckSeconds) {
    fail("autoplay stuck in " + level + ": no progress for " + std::to_string(static_cast<int>(kStuckSeconds)) +
         " s of game time, the bot " + (h && !h.done() ? "waiting for " + h.promise().step : std::string("done")) +
         "; " + level_state());
    return false;
  }
  if (clumsy_seed_ && engine_.active_scene_index() >= 1 && disturb()) return true;
  if (h && !h.done()) {
    auto& p = h.promise();
    if (!p.ready || p.ready()) {
      // Dropped before resuming, since the condition may refer to the bot's locals; the next
      // co_await stores its own.
      p.ready = nullptr;
      h.resume();
      if (h.done()) bot_done_at_ = engine_.time();
    } else if (engine_.time() > p.deadline) {
      // Reached only while the condition is false, so one that comes true late still passes. With
      // a limit of 30 s, a wait begun at 12.0 fails once the time is past 42.0.
      fail("autoplay stuck in " + level + ": no progress for " + std::to_string(static_cast<int>(context_.step_limit())) +
           " s of game time, waiting for " + p.step + "; " + level_state());
      return false;
    }
  } else if (context_.level_stopped()) {
    // Looked at only once the bot is done, so a bot may report the stop and still finish its
    // remaining steps.
    move_past_stopped_level();
    return !finished_;
  } else if (engine_.time() > bot_done_at_ + context_.step_limit()) {
    fail("autoplay stuck in " + level + ": the bot finished but the next scene never loaded; " + level_state());
    return false;
  }
  return true;
}

}  // namespace bankday
