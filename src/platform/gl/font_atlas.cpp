#include "platform/gl/font_atlas.h"

#include <algorithm>

namespace engine::gl {
namespace {

// The guess for the pixel at i from the ones already known: left, up, up-left.
unsigned char predict(const std::vector<unsigned char>& grey, size_t i, int x, int y, int width) {
  const int w = width;
  const int left = x > 0 ? grey[i - 1] : 0;
  const int up = y > 0 ? grey[i - static_cast<size_t>(w)] : 0;
  const int corner = x > 0 && y > 0 ? grey[i - static_cast<size_t>(w) - 1] : 0;
  return static_cast<unsigned char>(std::clamp(left + up - corner, 0, 255));
}

}  // namespace

std::vector<unsigned char> encode_atlas_pixels(const std::vector<unsigned char>& grey, int width, int height) {
  std::vector<unsigned char> out;
  int zeros = 0;
  auto flush = [&] {
    if (zeros == 0) return;
    out.push_back(0);
    out.push_back(static_cast<unsigned char>(zeros));
    zeros = 0;
  };
  size_t i = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x, ++i) {
      const auto difference = static_cast<unsigned char>(grey[i] - predict(grey, i, x, y, width));
      if (difference == 0) {
        if (++zeros == 255) flush();
      } else {
        flush();
        out.push_back(difference);
      }
    }
  }
  flush();
  return out;
}

std::vector<unsigned char> decode_atlas_pixels(const unsigned char* data, size_t size, int width, int height) {
  if (width <= 0 || height <= 0) return {};
  std::vector<unsigned char> grey(static_cast<size_t>(width) * static_cast<size_t>(height));
  size_t at = 0;
  int zeros = 0;  // left of the current run of zero differences
  size_t i = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x, ++i) {
      unsigned char difference = 0;
      if (zeros > 0) {
        --zeros;
      } else {
        if (at >= size) return {};
        difference = data[at++];
        if (difference == 0) {
          if (at >= size || data[at] == 0) return {};
          zeros = data[at++] - 1;
        }
      }
      grey[i] = static_cast<unsigned char>(predict(grey, i, x, y, width) + difference);
    }
  }
  if (zeros > 0 || at != size) return {};
  return grey;
}

}  // namespace engine::gl
