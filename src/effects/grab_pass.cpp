#include "effects/grab_pass.h"

#include "effects/effect_shaders.h"
#include "platform/core/game_object.h"

void GrabPass::awake() {
  register_effect_shaders();
  image = game_object().get<engine::Image>();
  // A screen image always draws with some material (the default UI look when
  // none is set), so there is always one to replace.
  if (image) image->material = engine::Material::make(*engine::Shader::find("Brenvale/Menu/SimpleGrabPassBlur"));
}

void GrabPass::update() {
  engine::Image* target = image.get();
  if (!target || !target->material) return;
  target->material->set_float("_Distortion", Distortion);
  target->material->set_color("_Color", color);
}
