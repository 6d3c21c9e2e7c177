/*
 * Makes GL objects inside move-only owners and keeps the textures a frame samples. The make
 * functions hand each new name to an owner that counts it and later deletes it. TextureCache works
 * in order: init makes the fixed textures, use sets the registry and refreshes the glyph atlas for
 * a frame, and sprite then looks pictures up in that registry. Uploads leave their texture bound,
 * so a caller binds its own afterwards.
 */
#include "platform/gl/gpu.h"

#include <cmath>
#include <glm/glm.hpp>
#include <utility>
#include <vector>

#include "platform/base/log.h"
#include "platform/render/sprite.h"

namespace engine::gl {

namespace {
// Raised when a Name takes a nonzero id and lowered when it deletes one; a move hands the id over
// and leaves the sum as it was.
int g_live_objects = 0;
}

int live_gl_objects() { return g_live_objects; }
void count_gl_object(int change) { g_live_objects += change; }

void delete_buffer(GLuint id) { glDeleteBuffers(1, &id); }
void delete_vertex_array(GLuint id) { glDeleteVertexArrays(1, &id); }
void delete_texture(GLuint id) { glDeleteTextures(1, &id); }
void delete_framebuffer(GLuint id) { glDeleteFramebuffers(1, &id); }
void delete_renderbuffer(GLuint id) { glDeleteRenderbuffers(1, &id); }

Buffer make_buffer() {
  GLuint id = 0;
  glGenBuffers(1, &id);
  return Buffer(id);
}

VertexArray make_vertex_array() {
  GLuint id = 0;
  glGenVertexArrays(1, &id);
  return VertexArray(id);
}

Texture make_texture(glm::ivec2 size, const void* pixels, int channels) {
  GLuint id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  // Rows are packed without padding. GL's default alignment of 4 would read a one-channel row 5
  // pixels wide as 8 bytes and skew the picture.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  if (channels == 1) {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, size.x, size.y, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
  } else {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  }
  // Only level 0 exists, and GL's default minifying filter wants mipmaps, so without this the
  // texture would be incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return Texture(id);
}

Framebuffer make_framebuffer(GLuint color_texture) {
  GLuint id = 0;
  glGenFramebuffers(1, &id);
  // Left bound on return: Offscreen::make attaches its depth buffer to it straight after.
  glBindFramebuffer(GL_FRAMEBUFFER, id);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_texture, 0);
  return Framebuffer(id);
}

void StreamBuffer::upload(const void* data, size_t bytes) {
  if (!buffer_) buffer_ = make_buffer();
  glBindBuffer(GL_ARRAY_BUFFER, buffer_.get());
  if (bytes > capacity_) {
    // Half as much again is reserved so that slow growth does not reallocate each frame: 1000
    // bytes reserve 1500, and a later 1400 fits.
    capacity_ = bytes + bytes / 2;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_DYNAMIC_DRAW);
  }
  if (bytes > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
}

std::vector<unsigned char> contact_blob_pixels() {
  constexpr int kSide = kBlobSide;
  constexpr int kHalf = kSide / 2;
  std::vector<unsigned char> pixels(static_cast<size_t>(kSide) * 2 * kSide * 4, 255);
  const auto set_alpha = [&](int x, int y, unsigned char alpha) {
    pixels[(static_cast<size_t>(y) * 2 * kSide + static_cast<size_t>(x)) * 4 + 3] = alpha;
  };
  // Each shape is the same in its four quarters (a pixel's centre and its
  // mirror's lie at exactly opposite points) and across the diagonal (x and
  // y play alike in both shapes, and a sum does not depend on its order), so
  // one eighth is worked out and mirrored: this runs before the first frame.
  for (int y = 0; y < kHalf; ++y) {
    for (int x = 0; x <= y; ++x) {
      const glm::vec2 p = (glm::vec2(static_cast<float>(x), static_cast<float>(y)) + 0.5f) * (2.0f / kSide) - 1.0f;
      const glm::vec2 q = p * p;
      for (const bool square : {false, true}) {
        // The square takes the fourth root of x^4 + y^4, the circle the plain length: at (-0.6,
        // -0.6) they give about 0.71 and 0.85, so the square stays fuller towards its corners.
        const float r = square ? std::sqrt(std::sqrt(glm::dot(q, q))) : std::sqrt(q.x + q.y);
        const float t = glm::clamp((r - 0.6f) / 0.4f, 0.0f, 1.0f);
        // A smoothstep turned over: r up to 0.6 gives 255, 0.8 about half, 1.0 and beyond 0.
        const auto alpha = static_cast<unsigned char>(std::lround((1.0f - t * t * (3.0f - 2.0f * t)) * 255.0f));
        const int left = square ? kSide : 0;
        for (const auto& [a, b] : {std::pair{x, y}, std::pair{y, x}}) {
          set_alpha(left + a, b, alpha);
          set_alpha(left + kSide - 1 - a, b, alpha);
          set_alpha(left + a, kSide - 1 - b, alpha);
          set_alpha(left + kSide - 1 - a, kSide - 1 - b, alpha);
        }
      }
    }
  }
  return pixels;
}

void TextureCache::init(const AtlasPicture& picture) {
  const unsigned char white[4] = {255, 255, 255, 255};
  white_ = make_texture({1, 1}, white);
  blob_ = make_texture({2 * kBlobSide, kBlobSide}, contact_blob_pixels().data());
  font_picture_ = &picture;
  // On this path font_ stays empty, which makes use() return before any refresh.
  if (picture.grey().empty()) {
    Log::warning("The glyph atlas does not decode; text will not show");
    return;
  }
  font_ = make_texture({picture.width(), picture.height()}, picture.grey().data(), 1);
  font_version_ = picture.version();
}

void TextureCache::use(const Sprites& sprites) {
  registry_ = &sprites;
  // The rest of the glyph atlas came in: into the same texture.
  if (!font_ || font_version_ == font_picture_->version()) return;
  const AtlasPicture& picture = *font_picture_;
  glBindTexture(GL_TEXTURE_2D, font_.get());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Writes in place, so the picture must keep the size it had in init.
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, picture.width(), picture.height(), GL_RED, GL_UNSIGNED_BYTE,
                  picture.grey().data());
  font_version_ = picture.version();
  ++uploads_;
}

TextureInfo TextureCache::sprite(const std::string& path) {
  if (path.empty() || !registry_) return {white_.get(), false};
  const Sprite* sprite = registry_->find(path);
  if (!sprite || sprite->image.empty()) return {white_.get(), false};
  Entry& entry = sprites_[path];
  // A new entry starts at version 0, so the version alone could not tell it from a sprite at 0;
  // the missing texture does.
  if (!entry.texture || entry.version != sprite->version) {
    const Image8& image = sprite->image;
    const glm::ivec2 size{image.width, image.height};
    // Storage is reused only at the same size; otherwise the assignment deletes the old texture,
    // and ids handed out earlier for this path are dead.
    if (!entry.texture || entry.size != size) {
      entry.texture = make_texture(size, image.rgba.data());
      entry.size = size;
    } else {
      glBindTexture(GL_TEXTURE_2D, entry.texture.get());
      glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
      glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    }
    entry.has_alpha = false;
    for (size_t i = 3; i < image.rgba.size(); i += 4) {
      if (image.rgba[i] != 255) {
        entry.has_alpha = true;
        break;
      }
    }
    entry.version = sprite->version;
    ++uploads_;
  }
  return {entry.texture.get(), entry.has_alpha};
}

}  // namespace engine::gl
