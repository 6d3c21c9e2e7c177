/*
 * Blends the camera picture toward grey by the current strength, and bypasses the shader only when
 * that strength is exactly zero.
 */
#include "effects/bw_effect.h"

#include "effects/effect_shaders.h"

void BWEffect::awake() {
  register_effect_shaders();
  // Registration has to come first: the result of find() is dereferenced at once.
  material = engine::Material::make(*engine::Shader::find("Hidden/BWDiffuse"));
}

void BWEffect::on_render_image(engine::PostProcessor& processor, const engine::RenderImage& source,
                               engine::RenderImage& destination) {
  if (intensity == 0.0f) {
    processor.blit(source, destination, nullptr);
    return;
  }
  material->set_float("_bwBlend", intensity);
  processor.blit(source, destination, material.get());
}

void BWEffect::add_to_picture_key(engine::PictureKey& key) const { key.add(intensity); }
