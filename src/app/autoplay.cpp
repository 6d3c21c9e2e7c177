#include "app/autoplay.h"

#include "app/level_table.h"
#include "platform/base/log.h"

namespace bankday {

Autoplay::Autoplay(engine::Engine& engine, double step_limit_seconds)
    : engine_(engine), context_(engine, step_limit_seconds) {}

Autoplay::~Autoplay() = default;

void Autoplay::fail(const std::string& message) {
  failure_ = message;
  finished_ = true;
  bot_ = BotTask();
}

void Autoplay::finish() {
  finished_ = true;
  engine::Log::info("Autoplay: every level played (" + std::to_string(levels_played_) + ")");
}

// The level stopped at its final state and will load nothing: after the last
// level the list has been played; before it, go on to the next one.
void Autoplay::move_past_stopped_level() {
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
  const SceneEntry* entry = scene_entry(engine_.active_scene_name());
  if (!entry || !entry->bot) {
    fail("autoplay: no bot plays scene " + std::to_string(engine_.active_scene_index()) + " '" +
         engine_.active_scene_name() + "'");
    return;
  }
  bot_ = entry->bot(context_);
}

bool Autoplay::tick() {
  if (finished_) return false;
  if (engine_.scenes_loaded() != seen_loads_) {
    const int index = engine_.active_scene_index();
    // Played through the list once: the last level has handed over to scene 1.
    if (seen_loads_ >= 0 && index == 1 && previous_index_ == engine_.scene_count() - 1) {
      finish();
      return false;
    }
    const int money = engine_.store().get_int("money");
    if (previous_index_ >= 1 && !previous_stopped_ && money <= money_at_level_start_) {
      engine::Log::info("Autoplay: scene " + std::to_string(previous_index_) + " '" + previous_name_ + "' paid nothing");
    }
    seen_loads_ = engine_.scenes_loaded();
    previous_index_ = index;
    previous_name_ = engine_.active_scene_name();
    previous_stopped_ = false;
    money_at_level_start_ = money;
    if (index >= 1) ++levels_played_;
    start_bot();
    if (finished_) return false;
  }

  const std::string level =
      "scene " + std::to_string(engine_.active_scene_index()) + " '" + engine_.active_scene_name() + "'";
  auto h = bot_.handle();
  if (h && !h.done()) {
    auto& p = h.promise();
    if (!p.ready || p.ready()) {
      p.ready = nullptr;
      h.resume();
      if (h.done()) bot_done_at_ = engine_.time();
    } else if (engine_.time() > p.deadline) {
      fail("autoplay stuck in " + level + ": waited " + std::to_string(static_cast<int>(context_.step_limit())) +
           " s of game time for " + p.step);
      return false;
    }
  } else if (context_.level_stopped()) {
    move_past_stopped_level();
    return !finished_;
  } else if (engine_.time() > bot_done_at_ + context_.step_limit()) {
    fail("autoplay stuck in " + level + ": the bot finished but the next scene never loaded");
    return false;
  }
  return true;
}

}  // namespace bankday
