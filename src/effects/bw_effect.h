// A black-and-white camera effect with an adjustable strength: 0 leaves the
// picture untouched (a plain copy, no shader pass); other values, negative or
// above 1 included, go to the shader's "_bwBlend" as they are.
#pragma once

#include <memory>

#include "platform/render/material.h"
#include "platform/render/post_effect.h"

class BWEffect : public engine::PostEffect {
 public:
  float intensity = 0.0f;
  std::shared_ptr<engine::Material> material;  // "Hidden/BWDiffuse", made when the object is created

  void on_render_image(engine::PostProcessor& processor, const engine::RenderImage& source,
                       engine::RenderImage& destination) override;
  void add_to_picture_key(engine::PictureKey& key) const override;

 protected:
  void awake() override;
};
