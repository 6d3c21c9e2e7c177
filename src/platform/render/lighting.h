// How a camera's scene is lit: a key light from one direction, a sky-and-
// ground ambient (what faces up takes the sky, what faces down the ground),
// a soft rim on the edges that turn away from the eye, and how dark contact
// shadows are. A `Lighting` component on a camera object gives its look;
// a camera without one draws with `LightLook{}`.
#pragma once

#include <glm/glm.hpp>

#include "platform/core/component.h"

namespace engine {

struct LightLook {
  glm::vec3 key_direction = glm::normalize(glm::vec3(0.4f, -1.0f, 0.5f));  // where the light travels
  glm::vec3 key_color{0.55f, 0.53f, 0.50f};
  glm::vec3 sky{0.60f, 0.63f, 0.68f};
  glm::vec3 ground{0.42f, 0.40f, 0.38f};
  glm::vec3 rim{0.0f};            // added at grazing angles
  float wrap = 0.6667f;           // how far round the shape the key reaches: 0 stops at the side, 1 wraps to the back
  float shadow = 0.0f;            // darkness of a contact shadow where it touches, 0 to 1
};

class Lighting : public Component {
 public:
  LightLook look;
};

}  // namespace engine
