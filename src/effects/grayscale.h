// A greyscale camera effect, always on while enabled (disable the component
// to switch it off).
#pragma once

#include <memory>

#include "platform/render/material.h"
#include "platform/render/post_effect.h"

class Grayscale : public engine::PostEffect {
 public:
  std::shared_ptr<engine::Material> material;  // "Hidden/GrayScale", made when the object is created

  void on_render_image(engine::PostProcessor& processor, const engine::RenderImage& source,
                       engine::RenderImage& destination) override;
  void add_to_picture_key(engine::PictureKey& key) const override;

 protected:
  void awake() override;
};
