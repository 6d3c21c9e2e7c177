/*
 * Draws the camera picture through a material, made once on waking, that replaces each pixel's
 * colour with its luma and keeps its alpha.
 */
#include "effects/grayscale.h"

#include "effects/effect_shaders.h"

void Grayscale::awake() {
  register_effect_shaders();
  material = engine::Material::make(*engine::Shader::find("Hidden/GrayScale"));
}

void Grayscale::on_render_image(engine::PostProcessor& processor, const engine::RenderImage& source,
                                engine::RenderImage& destination) {
  processor.blit(source, destination, material.get());
}

void Grayscale::add_to_picture_key(engine::PictureKey& key) const { key.add(material.get()); }
