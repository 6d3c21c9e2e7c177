// Sprites: RGBA pictures known by a path ("BankVerify/Characters/anna",
// "draw/Check"), held in their engine's registry (an engine service, so two
// engines in one process keep their own pictures) that the renderer uploads
// from. Each sprite has a version that changes with every write, so a picture
// painted at run time (the drawing canvas) is uploaded again. Scenes author
// their art in code with the small painting helpers at the end.
//
// Pixel layout: 8-bit RGBA, straight (not premultiplied) alpha, rows from the
// top of the picture down. A Quad shows the top row at its local +y edge and
// the left column at its local -x edge.
#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/service.h"

namespace engine {

class Engine;
class Random;

struct Image8 {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4 bytes, row 0 at the top

  Image8() = default;
  Image8(int w, int h, glm::vec4 fill = glm::vec4(0.0f));

  bool empty() const { return width <= 0 || height <= 0; }
  bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  // Colour of one pixel as floats 0..1; transparent black outside the picture.
  glm::vec4 pixel(int x, int y) const;
  void set_pixel(int x, int y, glm::vec4 color);  // ignored outside the picture
  uint8_t alpha(int x, int y) const { return contains(x, y) ? rgba[index(x, y) + 3] : 0; }

 private:
  size_t index(int x, int y) const { return (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4; }
};

struct Sprite {
  std::string path;
  Image8 image;
  unsigned version = 0;  // from one counter for every engine: a changed sprite never repeats an old number
};

// An engine's sprites. Scenes register theirs when they build; they stay
// across scene loads of that engine.
class Sprites final : public Service {
 public:
  static Sprites& of(Engine& engine);

  Phase phase() const override { return Phase::Never; }
  void step(Engine&, float) override {}

  // Adds a sprite, or replaces the picture of an existing one (same Sprite
  // object, new version).
  const Sprite& add(const std::string& path, Image8 image);
  // The sprite at a path; nullptr and one warning line naming the path when
  // nothing is registered there.
  const Sprite* load(const std::string& path) const;
  // Like load, for code that checks first: no warning.
  const Sprite* find(const std::string& path) const;
  bool contains(const std::string& path) const { return find(path) != nullptr; }
  // The picture to paint into, for a sprite that changes at run time; bumps
  // its version. nullptr for an unknown path.
  Image8* modify(const std::string& path);
  bool remove(const std::string& path);
  std::vector<std::string> paths() const;

 private:
  std::map<std::string, std::unique_ptr<Sprite>> sprites_;
};

// ---- painting helpers (all blend over what is there, anti-aliased edges) ----

// Over: ordinary alpha blending. Max: alpha rises to the stroke's coverage and
// never falls, so ink laid over itself (a stroke's joints) does not darken.
enum class Blend { Over, Max };

void blend_pixel(Image8& image, int x, int y, glm::vec4 color, float coverage, Blend blend = Blend::Over);
void fill(Image8& image, glm::vec4 color);  // replaces every pixel
// Axis-aligned rect from min (top left, inclusive) to max (exclusive), in pixels.
void fill_rect(Image8& image, glm::vec2 min, glm::vec2 max, glm::vec4 color);
void fill_rounded_rect(Image8& image, glm::vec2 min, glm::vec2 max, float radius, glm::vec4 color);
void fill_circle(Image8& image, glm::vec2 center, float radius, glm::vec4 color);
void stroke_circle(Image8& image, glm::vec2 center, float radius, float width, glm::vec4 color);
// A line with round caps; width is its thickness in pixels.
void draw_line(Image8& image, glm::vec2 a, glm::vec2 b, float width, glm::vec4 color, Blend blend = Blend::Over);
// Gradients over the whole picture, replacing it: top to bottom, left to right.
void vertical_gradient(Image8& image, glm::vec4 top, glm::vec4 bottom);
void horizontal_gradient(Image8& image, glm::vec4 left, glm::vec4 right);
// Patterns over the whole picture, replacing it.
void stripes(Image8& image, glm::vec4 a, glm::vec4 b, float period, bool vertical = false);
void checker(Image8& image, glm::vec4 a, glm::vec4 b, int cell);
// Scatters dots of a colour (paper grain, coin texture); density 0..1 per pixel.
void speckle(Image8& image, Random& random, glm::vec4 color, float density);

// Ready-made pictures.
Image8 solid_image(int width, int height, glm::vec4 color);
Image8 circle_image(int size, glm::vec4 color, float softness = 0.0f);  // softness 0..1: blurred edge
Image8 rounded_rect_image(int width, int height, float radius, glm::vec4 color);

// Colour from 0..255 channels, as artists give them.
constexpr glm::vec4 rgba255(int r, int g, int b, int a = 255) {
  return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f,
          static_cast<float>(a) / 255.0f};
}

}  // namespace engine
