/*
 * Builds a particle effect with a fanfare set to play on enable, and returns it inactive, so the
 * caller picks the moment by activating it.
 */
#include "components/sound_controls.h"
#include "platform/render/particles.h"
#include "scenes/kit.h"

namespace scenes::kit {

engine::GameObject& confetti(engine::Engine& e, glm::vec3 position) {
  engine::GameObject& fx = e.create("conffetiFX");
  fx.transform().local_position = position;
  engine::particles::confetti(fx.add<engine::ParticleSystem>());
  auto& fanfare = fx.add<CueSound>();
  fanfare.cue = engine::Cue::Fanfare;
  fanfare.play_on_enable = true;
  fx.set_active(false);
  return fx;
}

}  // namespace scenes::kit
