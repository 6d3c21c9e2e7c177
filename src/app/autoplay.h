// Autoplay: plays from the boot scene through every level of the build list,
// one bot per scene, and finishes once the list has been played through: the
// sequence is back at scene 1, or the last level stopped at its final state.
// A level that stops without loading another (its bot says so once the final
// state shows) counts as played; autoplay then loads the next scene itself.
// A level that moves on without paying anything says so in the log, so a
// reader of the log can tell the levels that pay from those that do not.
// Stuck: a bot whose step does not happen within the time limit (30 s of
// game time: no level progressed) stops the run with a message naming the
// level, the step and what the screen shows; while the game holds a load
// back (Engine::hold_loads_until) the bot waits and no clock runs. Paid:
// every level must pay the reward or nothing (+30 money and one day, or
// neither), and the run ends with money 30 x paying levels and day 1 +
// paying levels above where it began; anything else fails the run naming
// the level.
#pragma once

#include <glm/vec2.hpp>
#include <optional>

#include <memory>
#include <string>

#include "app/bot.h"

namespace bankday {

class Autoplay {
 public:
  static constexpr double kStuckSeconds = 30.0;

  explicit Autoplay(engine::Engine& engine, double step_limit_seconds = kStuckSeconds);
  ~Autoplay();

  // Plays as a hurried first-timer: the bots' hand is clumsy (see BotContext),
  // stray taps land on the scene now and then between the bots' moves, and
  // the screen is turned once in every level. A failure names the seed.
  void set_clumsy(uint64_t seed);

  // Call once per frame, before engine.step(). Returns false once finished.
  bool tick();
  bool finished() const { return finished_; }
  bool succeeded() const { return finished_ && failure_.empty(); }
  const std::string& failure() const { return failure_; }
  int levels_played() const { return levels_played_; }

 private:
  void start_bot();
  void fail(const std::string& message);
  void finish();
  void move_past_stopped_level();
  // What the previous level stored, checked as it hands over; false once failed.
  bool check_reward(int money, int day);
  // A clumsy run's own doings this frame; true when the frame is theirs.
  bool disturb();
  std::string level_state() const;
  // What the level shows, apart from things in motion: the active objects,
  // where each hangs and the texts. A level whose signature stays the same
  // for kStuckSeconds has stopped progressing, whatever its bot is doing.
  uint64_t progress_signature() const;

  engine::Engine& engine_;
  BotContext context_;
  BotTask bot_;
  long long seen_loads_ = -1;
  int levels_played_ = 0;
  int previous_index_ = -1;
  std::string previous_name_;
  bool previous_stopped_ = false;  // autoplay itself loaded the scene after it
  int money_at_level_start_ = 0;
  int day_at_level_start_ = 1;
  int money_at_start_ = -1;  // the store when the run began
  int day_at_start_ = 1;
  int paying_levels_ = 0;
  uint64_t signature_ = 0;
  double progressed_at_ = 0.0;
  double bot_done_at_ = 0.0;
  bool finished_ = false;
  std::string failure_;
  std::optional<uint64_t> clumsy_seed_;
  double turn_at_ = 0.0;  // game time of this level's screen turn
  bool turned_ = false;
  double next_stray_ = 0.0;
  std::optional<glm::vec2> stray_;  // a stray press to lift next frame
};

}  // namespace bankday
