#include "platform/render/particles.h"
#include "scenes/kit.h"

namespace scenes::kit {

engine::GameObject& confetti(engine::Engine& e, glm::vec3 position) {
  engine::GameObject& fx = e.create("conffetiFX");
  fx.transform().local_position = position;
  engine::particles::confetti(fx.add<engine::ParticleSystem>());
  fx.set_active(false);
  return fx;
}

}  // namespace scenes::kit
