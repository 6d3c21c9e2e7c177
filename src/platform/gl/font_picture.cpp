/*
 * Holds the glyph atlas as grey pixels, decoded from a boot piece at construction and completed at
 * most once by a second piece. Both go through the same decoding, and a second piece that does not
 * decode leaves the picture as it was.
 */
#include "platform/gl/font_picture.h"

namespace engine::gl {

AtlasPicture::AtlasPicture(const BakedAtlas& atlas, std::span<const unsigned char> rest)
    : width_(atlas.width), height_(atlas.height), step_(atlas.distance_step),
      grey_(decode({atlas.pixels, atlas.pixels_size})) {
  if (!rest.empty()) add_rest(rest);
}

std::vector<unsigned char> AtlasPicture::decode(std::span<const unsigned char> encoded) const {
  std::vector<unsigned char> grey = decode_atlas_pixels(encoded.data(), encoded.size(), width_, height_);
  unsigned char shown[256];
  // Step n becomes the middle of its grey band: with a step of 8, 1 gives 4 and 2 gives 12. Zero
  // stays 0, which add_rest reads as blank.
  for (int n = 0; n < 256; ++n) shown[n] = static_cast<unsigned char>(n == 0 ? 0 : n * step_ - step_ / 2);
  for (unsigned char& g : grey) g = shown[g];
  return grey;
}

bool AtlasPicture::add_rest(std::span<const unsigned char> encoded) {
  if (whole_ || grey_.empty()) return false;
  const std::vector<unsigned char> rest = decode(encoded);
  if (rest.empty()) return false;
  // The two pieces never both have a pixel: each glyph's box is blank in one.
  for (size_t i = 0; i < rest.size(); ++i) {
    if (rest[i] != 0) grey_[i] = rest[i];
  }
  whole_ = true;
  ++version_;
  return true;
}

AtlasPicture& atlas_picture() {
  static AtlasPicture picture(kBakedAtlas, embedded_atlas_rest());
  return picture;
}

}  // namespace engine::gl
