// Turns the screen image on its own object into a blurred, tinted panel over
// whatever is drawn behind it. Distortion and color are pushed to the image's
// material every frame, so an animation changing them shows on the next frame.
#pragma once

#include <glm/vec4.hpp>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/ui/graphic.h"

class GrabPass : public engine::Component {
 public:
  float Distortion = 1.25f;  // blur strength, "_Distortion"
  glm::vec4 color{1.0f};     // tint, "_Color"

 protected:
  void awake() override;
  void update() override;

 private:
  engine::Ref<engine::Image> image;
};
