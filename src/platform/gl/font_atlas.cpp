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
  const auto w = static_cast<size_t>(width);
  std::vector<unsigned char> grey(w * static_cast<size_t>(height));
  // The same guess as predict(), kept in registers row by row: this runs
  // before the first frame, and each pixel's guess needs the one before it.
  const unsigned char* at = data;
  const unsigned char* const end = data + size;
  int zeros = 0;  // left of the current run of zero differences
  for (int y = 0; y < height; ++y) {
    unsigned char* row = grey.data() + static_cast<size_t>(y) * w;
    const unsigned char* up = y > 0 ? row - w : nullptr;
    int left = 0;
    int corner = 0;
    for (size_t x = 0; x < w; ++x) {
      const int above = up ? up[x] : 0;
      int guess = left + above - corner;
      guess = guess < 0 ? 0 : guess > 255 ? 255 : guess;
      int difference = 0;
      if (zeros > 0) {
        --zeros;
      } else {
        if (at == end) return {};
        difference = *at++;
        if (difference == 0) {
          if (at == end || *at == 0) return {};
          zeros = *at++ - 1;
        }
      }
      left = (guess + difference) & 0xff;
      row[x] = static_cast<unsigned char>(left);
      corner = above;
    }
  }
  if (zeros > 0 || at != end) return {};
  return grey;
}

}  // namespace engine::gl
