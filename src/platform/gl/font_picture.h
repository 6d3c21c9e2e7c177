// The glyph atlas's picture as a program has it (font_atlas.h): the boot
// glyphs from the start, every glyph once the rest of the picture is in. The
// renderer uploads it and follows its version.
#pragma once

#include <span>
#include <vector>

#include "platform/gl/font_atlas.h"

namespace engine::gl {

// The atlas picture as far as a program has it: the boot glyphs from the
// start, every glyph once the rest is in. Grey, width * height bytes.
class AtlasPicture {
 public:
  // The boot picture, with `rest` added unless it is empty.
  explicit AtlasPicture(const BakedAtlas& atlas, std::span<const unsigned char> rest = {});
  // Adds the rest; false, with the picture unchanged, when it is in already
  // or `encoded` is not a whole encoded picture of the atlas's size.
  bool add_rest(std::span<const unsigned char> encoded);
  bool whole() const { return whole_; }
  int width() const { return width_; }
  int height() const { return height_; }
  // Empty when the boot picture does not decode.
  const std::vector<unsigned char>& grey() const { return grey_; }
  // Grows each time the picture changes, for a texture to follow it.
  int version() const { return version_; }

 private:
  // The grey picture of encoded distance steps; empty when they do not decode.
  std::vector<unsigned char> decode(std::span<const unsigned char> encoded) const;

  int width_ = 0, height_ = 0, step_ = 1;
  std::vector<unsigned char> grey_;
  bool whole_ = false;
  int version_ = 0;
};

// This program's picture: kBakedAtlas's boot picture with the embedded rest,
// if the program embeds it; the player's web build adds the rest when its
// page hands it over.
AtlasPicture& atlas_picture();

}  // namespace engine::gl
