// The game's sound cues: short effects synthesised in code when the game
// starts (no audio files), each with its loudness and, for the moves a player
// should feel, a vibration.
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace engine {

enum class Cue {
  Tap,      // a button pressed
  Key,      // a keypad key
  Pick,     // an object lifted
  Drop,     // an object put down
  Correct,  // a right move: a chime
  Wrong,    // a wrong move: a short buzz
  Coin,     // money gained
  Tick,     // one step of a count-up
  Stamp,    // a stamp or a hard knock
  Fanfare,  // a level won, with the confetti
  Alarm,    // danger
};

inline constexpr int kCueCount = 11;

// A short vibration: `pulses` buzzes of `pulse_ms`, `gap_ms` apart. A pulse
// of 0 ms means none.
struct Vibration {
  int pulse_ms = 0;
  int pulses = 1;
  int gap_ms = 0;
  bool none() const { return pulse_ms <= 0 || pulses <= 0; }
  int total_ms() const { return none() ? 0 : pulses * pulse_ms + (pulses - 1) * gap_ms; }
};

struct CueInfo {
  Cue cue;
  std::string_view name;  // lower case: "tap", "correct", ...
  float peak;             // the synthesised sound's peak, 0..1: how loud it is beside the others
  Vibration vibration;
};

const CueInfo& cue_info(Cue cue);
const std::array<CueInfo, kCueCount>& all_cues();
inline std::string_view cue_name(Cue cue) { return cue_info(cue).name; }
std::optional<Cue> cue_by_name(std::string_view name);
inline int cue_index(Cue cue) { return static_cast<int>(cue); }

}  // namespace engine
