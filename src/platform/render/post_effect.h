// Post-processing of a camera's picture. A component on a camera that derives
// PostEffect makes the renderer draw that camera into an offscreen image;
// each enabled effect then turns its source into its destination, in
// component order, and the last destination is the screen.
#pragma once

#include <glm/vec2.hpp>

#include "platform/core/component.h"
#include "platform/render/material.h"
#include "platform/render/picture_key.h"

namespace engine {

// A picture the renderer owns (an offscreen colour image, or the screen).
// Effects pass these along; only the renderer looks inside.
struct RenderImage {
  unsigned texture = 0;      // 0 for the screen
  unsigned framebuffer = 0;
  glm::ivec2 size{0};
};

class PostProcessor {
 public:
  virtual ~PostProcessor() = default;
  // Draws source into destination through a FullScreen material (its
  // shader's registered source), or copies it unchanged when material is null.
  virtual void blit(const RenderImage& source, RenderImage& destination, const Material* material) = 0;
};

class PostEffect : public Component {
 public:
  virtual void on_render_image(PostProcessor& processor, const RenderImage& source, RenderImage& destination) = 0;
  // Adds whatever on_render_image reads besides its source (a strength, a
  // material), so a change to it is drawn.
  virtual void add_to_picture_key(PictureKey& key) const = 0;
};

}  // namespace engine
