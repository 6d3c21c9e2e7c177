/*
 * Keeps named pictures in a per-engine registry and paints them on the CPU. The registry stamps a
 * picture with a fresh version when it is added or handed out for modification, which is how
 * holders of cached copies notice a change. Shapes go through paint_shape, which turns a signed
 * distance into edge coverage and mixes it in with blend_pixel; gradients and patterns overwrite
 * pixels through fill_each. Colours are floats from 0 to 1 with straight alpha, stored as four
 * bytes per pixel.
 */
#include "platform/render/sprite.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <glm/glm.hpp>
#include <map>
#include <memory>

#include "platform/base/log.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"

namespace engine {
namespace {

// One counter for all registries: a renderer caches textures by path and
// version, so a version never repeats, whichever engine a picture belongs to.
unsigned next_version() {
  // Counting before returning makes the first version 1, so 0 can mean no picture. The counter is
  // atomic because engines on different threads would share it.
  static std::atomic<unsigned> counter{0};
  return ++counter;
}

// Clamping comes first so that values out of range saturate instead of wrapping; 0.5 becomes 128.
uint8_t to_byte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// Coverage of a pixel by a shape, from the signed distance (pixels, negative
// inside) of the pixel's centre to the shape's edge: a one-pixel ramp.
float coverage(float signed_distance) { return std::clamp(0.5f - signed_distance, 0.0f, 1.0f); }

// Visits the pixels whose centres lie in [min, max] (clipped to the picture)
// and blends in the shape given by its signed distance function.
template <class Distance>
void paint_shape(Image8& image, glm::vec2 min, glm::vec2 max, glm::vec4 color, Blend blend, Distance distance) {
  // One extra pixel on each side leaves room for the soft edge. Clipping to the picture makes the
  // loops empty for a shape wholly outside it.
  const int x0 = std::max(0, static_cast<int>(std::floor(min.x - 1.0f)));
  const int y0 = std::max(0, static_cast<int>(std::floor(min.y - 1.0f)));
  const int x1 = std::min(image.width - 1, static_cast<int>(std::ceil(max.x + 1.0f)));
  const int y1 = std::min(image.height - 1, static_cast<int>(std::ceil(max.y + 1.0f)));
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      const float c = coverage(distance(glm::vec2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f)));
      if (c > 0.0f) blend_pixel(image, x, y, color, c, blend);
    }
  }
}

// Measures to a box shrunk by the radius, then takes the radius off again, which rounds the
// corners. For a box from 0 to 10 with radius 2, the point (10, 5) gives q = (2, -3) and distance
// 0, exactly on the edge. The radius is capped at half the shorter side.
float rounded_box_distance(glm::vec2 p, glm::vec2 min, glm::vec2 max, float radius) {
  const glm::vec2 half = (max - min) * 0.5f;
  radius = std::clamp(radius, 0.0f, std::min(half.x, half.y));
  const glm::vec2 q = glm::abs(p - (min + max) * 0.5f) - (half - glm::vec2(radius));
  return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

template <class ColorAt>
void fill_each(Image8& image, ColorAt color_at) {
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) image.set_pixel(x, y, color_at(x, y));
  }
}

}  // namespace

// ---------------------------------------------------------------- Image8

Image8::Image8(int w, int h, glm::vec4 fill_color) : width(std::max(0, w)), height(std::max(0, h)) {
  // Widening before multiplying keeps a large picture's byte count from overflowing int. Negative
  // sizes have already become 0, giving an empty picture.
  rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  fill(*this, fill_color);
}

// Reading outside the picture gives transparent black, and set_pixel ignores writes there, so
// painters may overrun the border.
glm::vec4 Image8::pixel(int x, int y) const {
  if (!contains(x, y)) return glm::vec4(0.0f);
  const size_t i = index(x, y);
  return glm::vec4(rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]) / 255.0f;
}

void Image8::set_pixel(int x, int y, glm::vec4 color) {
  if (!contains(x, y)) return;
  const size_t i = index(x, y);
  rgba[i] = to_byte(color.r);
  rgba[i + 1] = to_byte(color.g);
  rgba[i + 2] = to_byte(color.b);
  rgba[i + 3] = to_byte(color.a);
}

// ---------------------------------------------------------------- registry

Sprites& Sprites::of(Engine& engine) { return engine.service<Sprites>(); }

// Replacing a picture reuses the same Sprite object, so pointers to it stay valid and see the new
// image and version.
const Sprite& Sprites::add(const std::string& path, Image8 image) {
  auto& slot = sprites_[path];
  if (!slot) {
    slot = std::make_unique<Sprite>();
    slot->path = path;
  }
  slot->image = std::move(image);
  slot->version = next_version();
  return *slot;
}

const Sprite* Sprites::find(const std::string& path) const {
  auto it = sprites_.find(path);
  return it == sprites_.end() ? nullptr : it->second.get();
}

const Sprite* Sprites::load(const std::string& path) const {
  const Sprite* sprite = find(path);
  if (!sprite) Log::warning("Sprite '" + path + "' not found");
  return sprite;
}

// The version rises on this call, not when pixels are written. Paint straight away and call again
// for later changes, or a copy cached in between stays in use.
Image8* Sprites::modify(const std::string& path) {
  auto it = sprites_.find(path);
  if (it == sprites_.end()) return nullptr;
  it->second->version = next_version();
  return &it->second->image;
}

// This destroys the Sprite, so pointers from add, find or modify must not be used afterwards.
bool Sprites::remove(const std::string& path) { return sprites_.erase(path) > 0; }

std::vector<std::string> Sprites::paths() const {
  std::vector<std::string> out;
  for (const auto& [path, sprite] : sprites_) out.push_back(path);
  return out;
}

// ---------------------------------------------------------------- painting

void blend_pixel(Image8& image, int x, int y, glm::vec4 color, float amount, Blend blend) {
  if (!image.contains(x, y)) return;
  const glm::vec4 dst = image.pixel(x, y);
  const float a = std::clamp(color.a * amount, 0.0f, 1.0f);
  glm::vec4 out;
  if (blend == Blend::Max) {
    // The larger alpha wins instead of adding up, so overlapping strokes of alpha 0.5 stay at 0.5
    // where Over would reach 0.75. A fully transparent pixel takes the new colour whole, since its
    // own was not visible.
    out = glm::vec4(dst.a <= 0.0f ? glm::vec3(color) : glm::mix(glm::vec3(dst), glm::vec3(color), a), std::max(dst.a, a));
  } else {
    out.a = a + dst.a * (1.0f - a);
    // Colours are weighted by alpha for the sum and divided by the result afterwards, because
    // pixels store straight alpha. The check avoids dividing by zero when both are transparent.
    const glm::vec3 rgb = glm::vec3(color) * a + glm::vec3(dst) * dst.a * (1.0f - a);
    out = glm::vec4(out.a > 0.0f ? rgb / out.a : glm::vec3(0.0f), out.a);
  }
  image.set_pixel(x, y, out);
}

void fill(Image8& image, glm::vec4 color) {
  fill_each(image, [&](int, int) { return color; });
}

void fill_rect(Image8& image, glm::vec2 min, glm::vec2 max, glm::vec4 color) {
  fill_rounded_rect(image, min, max, 0.0f, color);
}

void fill_rounded_rect(Image8& image, glm::vec2 min, glm::vec2 max, float radius, glm::vec4 color) {
  paint_shape(image, min, max, color, Blend::Over,
              [&](glm::vec2 p) { return rounded_box_distance(p, min, max, radius); });
}

void fill_circle(Image8& image, glm::vec2 center, float radius, glm::vec4 color) {
  paint_shape(image, center - radius, center + radius, color, Blend::Over,
              [&](glm::vec2 p) { return glm::length(p - center) - radius; });
}

// The ring straddles the radius by half the width on each side: radius 10 and width 4 cover 8 to
// 12.
void stroke_circle(Image8& image, glm::vec2 center, float radius, float width, glm::vec4 color) {
  const float outer = radius + width * 0.5f;
  paint_shape(image, center - outer, center + outer, color, Blend::Over,
              [&](glm::vec2 p) { return std::abs(glm::length(p - center) - radius) - width * 0.5f; });
}

void draw_line(Image8& image, glm::vec2 a, glm::vec2 b, float width, glm::vec4 color, Blend blend) {
  // Lines thinner than a pixel are widened to one, so they do not fade out.
  const float half = std::max(width, 1.0f) * 0.5f;
  const glm::vec2 ab = b - a;
  const float length_sq = glm::dot(ab, ab);
  paint_shape(image, glm::min(a, b) - half, glm::max(a, b) + half, color, blend, [&](glm::vec2 p) {
    // Clamping to the segment gives round ends. When both ends coincide, t stays 0 and a dot is
    // drawn.
    const float t = length_sq > 0.0f ? std::clamp(glm::dot(p - a, ab) / length_sq, 0.0f, 1.0f) : 0.0f;
    return glm::length(p - (a + ab * t)) - half;
  });
}

void vertical_gradient(Image8& image, glm::vec4 top, glm::vec4 bottom) {
  // Dividing by one less than the height makes the last row exactly the bottom colour; a single
  // row gets the top colour.
  const float span = static_cast<float>(std::max(1, image.height - 1));
  fill_each(image, [&](int, int y) { return glm::mix(top, bottom, static_cast<float>(y) / span); });
}

void horizontal_gradient(Image8& image, glm::vec4 left, glm::vec4 right) {
  const float span = static_cast<float>(std::max(1, image.width - 1));
  fill_each(image, [&](int x, int) { return glm::mix(left, right, static_cast<float>(x) / span); });
}

void stripes(Image8& image, glm::vec4 a, glm::vec4 b, float period, bool vertical) {
  // A period holds one band of each colour: with 10, pixels 0 to 4 take a and 5 to 9 take b.
  const float half = std::max(period, 2.0f) * 0.5f;
  fill_each(image, [&](int x, int y) {
    const int band = static_cast<int>(std::floor(static_cast<float>(vertical ? x : y) / half));
    return band % 2 == 0 ? a : b;
  });
}

void checker(Image8& image, glm::vec4 a, glm::vec4 b, int cell) {
  // At least 1, since the cell size is a divisor.
  cell = std::max(cell, 1);
  fill_each(image, [&](int x, int y) { return (x / cell + y / cell) % 2 == 0 ? a : b; });
}

void speckle(Image8& image, Random& random, glm::vec4 color, float density) {
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      // Draws one number per pixel whatever the density, so the picture's size alone decides how
      // far the generator advances. A density of 0.1 marks about one pixel in ten.
      if (random.value() < density) blend_pixel(image, x, y, color, 1.0f);
    }
  }
}

Image8 solid_image(int width, int height, glm::vec4 color) { return Image8(width, height, color); }

Image8 circle_image(int size, glm::vec4 color, float softness) {
  Image8 image(size, size);
  const float radius = static_cast<float>(size) * 0.5f;
  const glm::vec2 center(radius);
  const float soft = std::clamp(softness, 0.0f, 1.0f) * radius;
  fill_each(image, [&](int x, int y) {
    const float d = glm::length(glm::vec2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f) - center);
    // Softness is the share of the radius over which alpha fades. At size 64 and softness 1 it
    // falls from the centre outwards and is 0.5 at 16 pixels; at 0 only the one-pixel edge ramp
    // remains. The colour itself is kept even where alpha is 0.
    const float edge = soft > 0.0f ? std::clamp((radius - d) / soft, 0.0f, 1.0f) : coverage(d - radius);
    return glm::vec4(glm::vec3(color), color.a * edge);
  });
  return image;
}

Image8 rounded_rect_image(int width, int height, float radius, glm::vec4 color) {
  Image8 image(width, height);
  fill_rounded_rect(image, {0.0f, 0.0f}, {static_cast<float>(width), static_cast<float>(height)}, radius, color);
  return image;
}

}  // namespace engine
