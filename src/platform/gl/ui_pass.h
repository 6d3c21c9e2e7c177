// Draws the screen canvases over the picture: images (colour, sprite, rounded
// corners) and text in the UI's draw order, batched into one draw per run of
// the same sprite texture and program (the insides of large images have a
// plain one). An image whose material has a ScreenImage shader
// (the blur panel) gets a copy of what was drawn before it and its own draw.
#pragma once

#include <glm/glm.hpp>
#include <cstddef>
#include <vector>

#include "platform/gl/gpu.h"
#include "platform/gl/program.h"
#include "platform/gl/render_stats.h"
#include "platform/ui/rect_transform.h"

namespace engine {
class Engine;
class Image;
class Text;
}  // namespace engine

namespace engine::gl {

class UiPass {
 public:
  // Queues the rounded program's build; the plain one is built later.
  void init(TextureCache& textures, ContentPrograms& content);
  // Waits for the rounded program: false when it did not build.
  bool valid() const { return program_.valid(); }
  // Rounded images and text: the scene's first frame draws with it too.
  const Program& program() const { return program_; }
  // Not needed until a large image is drawn: built after the first frame.
  const Program& plain_program() const { return plain_program_; }
  // Over the framebuffer target (size in pixels); UI coordinates are the
  // engine's screen pixels, stretched to the target.
  void draw(Engine& engine, GLuint target, glm::ivec2 size, RenderStats& stats);

 private:
  struct Vertex {
    glm::vec2 position;
    glm::vec2 uv;
    glm::vec4 color;
    glm::vec4 extra;   // offset from the rect centre, half size
    glm::vec2 extra2;  // corner radius, mode (0 image, 1 text)
  };
  // An image's rect on the screen and how it is cut: a large one's inside goes
  // to the plain program, its corners and edges (reach and band deep) to the
  // rounded one; the pieces do not overlap, so the picture is the same.
  struct Shape {
    Rect rect;
    float radius = 0.0f, band = 0.0f, reach = 0.0f;
    bool split = false;
    // The largest piece of the inside: opaque when the image is.
    Rect middle() const {
      return {{rect.min.x + band, rect.min.y + reach}, {rect.max.x - band, rect.max.y - reach}};
    }
  };
  Shape shape(const Image& image, float scale) const;
  void add_image(const Image& image, const Shape& shape, GLuint texture, RenderStats& stats);
  const Program* special_program(const Image& image) const;
  void add_text(const Text& text, float scale);
  void add_rect(glm::vec2 min, glm::vec2 max, glm::vec2 uv_min, glm::vec2 uv_max, glm::vec4 color, float radius,
                float mode);
  // The part from part_min to part_max of the rect from min to max, less what
  // the covers from first_cover to cover_end_ hide.
  void add_part(glm::vec2 min, glm::vec2 max, glm::vec2 part_min, glm::vec2 part_max, glm::vec2 uv_min,
                glm::vec2 uv_max, glm::vec4 color, float radius, float mode, size_t first_cover);
  // Goes on with the run being built if it has this program and (0: any) texture, else draws it first.
  void batch(bool plain, GLuint texture, RenderStats& stats);
  void flush(RenderStats& stats);
  void draw_special(const Image& image, const Program& program, float scale, GLuint target, glm::ivec2 size,
                    RenderStats& stats);

  TextureCache* textures_ = nullptr;
  ContentPrograms* content_ = nullptr;
  Program program_;        // rounded images and text
  Program plain_program_;  // the insides of large images
  StreamBuffer buffer_;
  VertexArray vao_;
  std::vector<Vertex> vertices_;
  GLuint texture_ = 0;  // sprite texture of the batch being built; 0: none chosen yet
  bool plain_ = false;  // the batch being built is for the plain program
  float pixel_ = 1.0f;  // a pixel of the target in UI coordinates
  std::vector<Rect> covers_;  // opaque middles of the frame's large images, in draw order
  size_t cover_begin_ = 0, cover_end_ = 0;  // those drawn after the graphic being added that hide it
  glm::vec2 screen_{1.0f};  // the engine's screen size: UI coordinates
  glm::mat4 projection_{1.0f};

  // The copy of the picture a ScreenImage shader reads (at half size).
  Texture grab_texture_, half_texture_;
  Framebuffer grab_framebuffer_, half_framebuffer_;
  glm::ivec2 grab_size_{0};
};

}  // namespace engine::gl
