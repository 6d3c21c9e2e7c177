/*
 * Filters cue requests by mute, volume and a per-cue retrigger window in engine time, then passes
 * the rest to the current device stamped with frame and time.
 */
#include "platform/audio/audio.h"

#include "platform/core/engine.h"

namespace engine {

std::vector<Cue> HeadlessAudioDevice::cues() const {
  std::vector<Cue> out;
  out.reserve(played_.size());
  for (const PlayedCue& p : played_) out.push_back(p.cue);
  return out;
}

Audio::Audio(Engine& engine) : engine_(engine) { set_device(nullptr); }

Audio::~Audio() = default;

void Audio::play(Cue cue, float volume) {
  if (muted() || !(volume > 0.0f)) return;
  const double now = engine_.time();
  double& last = last_played_[cue_index(cue)];
  // A repeat 0.02 s after the last sound is dropped without moving `last`, so steady polling still
  // sounds now and then; a clock set back lets the cue through.
  if (last >= 0.0 && now >= last && now - last < kRetriggerSeconds) return;
  last = now;
  device_->play(PlayedCue{cue, volume > 1.0f ? 1.0f : volume, engine_.frame(), now});
  const Vibration& vibration = cue_info(cue).vibration;
  if (!vibration.none()) device_->vibrate(Buzz{cue, vibration, engine_.frame(), now});
}

bool Audio::muted() const { return engine_.settings().get_int(kMutedKey, 0) != 0; }

void Audio::set_muted(bool muted) {
  engine_.settings().set_int(kMutedKey, muted ? 1 : 0);
  engine_.settings().save();
  if (muted) device_->stop_all();
}

void Audio::set_device(std::unique_ptr<AudioDevice> device) {
  if (device_) device_->stop_all();
  // Cleared first, since it may point at the device about to be replaced.
  headless_ = nullptr;
  if (!device) {
    auto silent = std::make_unique<HeadlessAudioDevice>();
    headless_ = silent.get();
    device = std::move(silent);
  }
  device_ = std::move(device);
  last_played_.fill(-1.0);
}

}  // namespace engine
