/*
 * Keeps the one fixed table of cue names, loudness and vibrations, and looks it up by cue or by
 * name.
 */
#include "platform/audio/cue.h"

namespace engine {
namespace {

// Feedback for the player's own moves is felt; the rest is only heard.
constexpr std::array<CueInfo, kCueCount> kCues{{
    {Cue::Tap, "tap", 0.35f, {}},
    {Cue::Key, "key", 0.35f, {}},
    {Cue::Pick, "pick", 0.35f, {12, 1, 0}},
    {Cue::Drop, "drop", 0.45f, {}},
    {Cue::Correct, "correct", 0.45f, {25, 1, 0}},
    {Cue::Wrong, "wrong", 0.40f, {40, 2, 60}},
    {Cue::Coin, "coin", 0.35f, {}},
    {Cue::Tick, "tick", 0.22f, {}},
    {Cue::Stamp, "stamp", 0.55f, {}},
    {Cue::Fanfare, "fanfare", 0.45f, {}},
    {Cue::Alarm, "alarm", 0.40f, {}},
}};

}  // namespace

const std::array<CueInfo, kCueCount>& all_cues() { return kCues; }

// Indexes by enum value, so the rows must stay in the order Cue declares them.
const CueInfo& cue_info(Cue cue) { return kCues[static_cast<size_t>(cue)]; }

// Exact, case-sensitive match; an unknown name gives nullopt.
std::optional<Cue> cue_by_name(std::string_view name) {
  for (const CueInfo& info : kCues) {
    if (info.name == name) return info.cue;
  }
  return std::nullopt;
}

}  // namespace engine
