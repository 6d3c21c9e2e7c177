// Small owners of GL objects (buffers, vertex arrays, textures, framebuffers),
// a vertex buffer refilled every frame, and the texture cache that turns
// sprite-registry pictures into textures, uploading a sprite again only when
// its version changed.
#pragma once

#include <glm/vec2.hpp>
#include <string>
#include <map>
#include <utility>
#include <vector>

#include "platform/gl/font_picture.h"
#include "platform/gl/gl.h"
#include "platform/render/sprite.h"

namespace engine::gl {

// How many GL names of every kind the renderer holds now: flat from frame to
// frame once a scene is drawing, or something is made each frame and kept.
int live_gl_objects();
void count_gl_object(int change);

// One GL name with its delete function; move-only.
template <void (*Delete)(GLuint)>
class Name {
 public:
  Name() = default;
  explicit Name(GLuint id) : id_(id) {
    if (id_) count_gl_object(1);
  }
  ~Name() { reset(); }
  Name(Name&& o) noexcept : id_(std::exchange(o.id_, 0)) {}
  Name& operator=(Name&& o) noexcept {
    if (this != &o) {
      reset();
      id_ = std::exchange(o.id_, 0);
    }
    return *this;
  }
  GLuint get() const { return id_; }
  explicit operator bool() const { return id_ != 0; }
  void reset() {
    if (id_) {
      Delete(id_);
      count_gl_object(-1);
    }
    id_ = 0;
  }

 private:
  GLuint id_ = 0;
};

void delete_buffer(GLuint id);
void delete_vertex_array(GLuint id);
void delete_texture(GLuint id);
void delete_framebuffer(GLuint id);
void delete_renderbuffer(GLuint id);

using Buffer = Name<delete_buffer>;
using VertexArray = Name<delete_vertex_array>;
using Texture = Name<delete_texture>;
using Framebuffer = Name<delete_framebuffer>;
using Renderbuffer = Name<delete_renderbuffer>;

Buffer make_buffer();
VertexArray make_vertex_array();
// An RGBA8 (or R8 when channels is 1) texture with linear filtering and
// clamped edges; pixels may be null.
Texture make_texture(glm::ivec2 size, const void* pixels, int channels = 4);

// The contact-shadow blob's picture: RGBA rows of kBlobSide * 2 white pixels,
// kBlobSide rows, whose alpha falls off from 0.6 to 1.0 of the way out from
// the centre, round in the left half and a rounded square in the right.
inline constexpr int kBlobSide = 64;
std::vector<unsigned char> contact_blob_pixels();

// A framebuffer drawing into a colour texture.
Framebuffer make_framebuffer(GLuint color_texture);

// A vertex buffer filled anew each frame: data is replaced whole (no mapping),
// growing its storage as needed.
class StreamBuffer {
 public:
  void upload(const void* data, size_t bytes);
  GLuint id() const { return buffer_.get(); }

 private:
  Buffer buffer_;
  size_t capacity_ = 0;
};

struct TextureInfo {
  GLuint id = 0;
  bool has_alpha = false;  // some pixel is not fully opaque
};

class TextureCache {
 public:
  // The glyph atlas's texture follows `picture`, which outlives the cache.
  void init(const AtlasPicture& picture = atlas_picture());
  // The registry the sprites of the frame being drawn come from (its engine's);
  // the glyph atlas's texture is brought up to date with its picture too.
  void use(const Sprites& sprites);
  // The sprite at a path as a texture, uploaded when new or changed; the white
  // texture for an empty or unknown path.
  TextureInfo sprite(const std::string& path);
  GLuint white() const { return white_.get(); }
  GLuint font() const { return font_.get(); }
  // A contact shadow's falloff in white with alpha: even under the caster,
  // fading to nothing at the rim; round in the left half, a rounded square in
  // the right.
  GLuint blob() const { return blob_.get(); }
  int uploads() const { return uploads_; }  // since init

 private:
  struct Entry {
    Texture texture;
    unsigned version = 0;
    glm::ivec2 size{0};
    bool has_alpha = false;
  };
  const Sprites* registry_ = nullptr;
  Texture white_;
  Texture font_;
  const AtlasPicture* font_picture_ = nullptr;
  int font_version_ = 0;  // of the picture in font_
  Texture blob_;
  std::map<std::string, Entry> sprites_;
  int uploads_ = 0;
};

}  // namespace engine::gl
