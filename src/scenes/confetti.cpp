#include "scenes/kit.h"

namespace scenes::kit {

engine::GameObject& confetti(engine::Engine& e, glm::vec3 position) {
  engine::GameObject& fx = e.create("conffetiFX");
  fx.transform().local_position = position;
  fx.set_active(false);
  return fx;
}

}  // namespace scenes::kit
