// The game's sound and haptics, reached through engine.audio(): play a cue by
// name (Cue::Correct), mute and unmute. Mute is kept in the settings store
// (engine.settings(), apart from the progress store, so wiping progress keeps
// it) and silences vibrations too. The device comes from the platform; until
// one is set, the silent headless device records what would have played.
#pragma once

#include <array>
#include <memory>

#include "platform/audio/audio_device.h"
#include "platform/audio/cue.h"

namespace engine {

class Engine;

class Audio {
 public:
  static constexpr const char* kMutedKey = "muted";
  // The same cue asked for again within this much game time sounds once
  // (a count-up or a level polling every frame must not machine-gun it).
  static constexpr double kRetriggerSeconds = 0.03;

  explicit Audio(Engine& engine);
  ~Audio();
  Audio(const Audio&) = delete;
  Audio& operator=(const Audio&) = delete;

  // Plays the cue at `volume` (0..1) and, for the moves a player should
  // feel, vibrates. Nothing when muted.
  void play(Cue cue, float volume = 1.0f);

  bool muted() const;
  // Remembers the choice in the settings store at once; muting also stops
  // whatever is playing.
  void set_muted(bool muted);
  void toggle_muted() { set_muted(!muted()); }

  // nullptr puts the headless device back.
  void set_device(std::unique_ptr<AudioDevice> device);
  AudioDevice& device() { return *device_; }
  // The recording device when it is the one in use, else nullptr.
  HeadlessAudioDevice* headless() { return headless_; }

 private:
  Engine& engine_;
  std::unique_ptr<AudioDevice> device_;
  HeadlessAudioDevice* headless_ = nullptr;
  std::array<double, kCueCount> last_played_{};
};

}  // namespace engine
