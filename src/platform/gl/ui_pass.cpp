#include "platform/gl/ui_pass.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/engine.h"
#include "platform/gl/font.h"
#include "platform/gl/shaders.h"
#include "platform/render/shader_source.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_input.h"

namespace engine::gl {
namespace {

void attribute(GLuint slot, int components, size_t offset, GLsizei stride) {
  glEnableVertexAttribArray(slot);
  // GL takes a buffer offset as a pointer.
  glVertexAttribPointer(slot, components, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offset));  // NOLINT(performance-no-int-to-ptr)
}

float canvas_scale(const Graphic& graphic) {
  const Canvas* canvas = graphic.game_object().get_in_parent<Canvas>();
  return canvas ? canvas->scale_factor() : 1.0f;
}

// The screen-image program of a graphic's material, if it has one.
const ShaderSource* screen_image_source(const Graphic& graphic) {
  if (!graphic.material) return nullptr;
  const ShaderSource* source = find_shader_source(graphic.material->shader_name());
  return source && source->stage == ShaderSource::Stage::ScreenImage ? source : nullptr;
}

// The graphic's colour, brightened towards white as it asks (alpha kept).
glm::vec4 shown_colour(const Graphic& graphic) {
  const float b = std::clamp(graphic.brighten, 0.0f, 1.0f);
  return {glm::mix(glm::vec3(graphic.color), glm::vec3(1.0f), b), graphic.color.a};
}

}  // namespace

void UiPass::init(TextureCache& textures, ContentPrograms& content) {
  textures_ = &textures;
  content_ = &content;
  program_ = Program("UI", shaders::kUiVertex, shaders::kUiFragment);
  // The inside of a large image is its colour times its sprite and nothing else,
  // as a sprite in the scene: a software rasteriser's fast path, and the least
  // work per pixel on a phone's GPU. Built after the first frame (or when
  // first drawn), since a start screen seldom has a large image.
  plain_program_ = Program("UI plain", shaders::kUiVertex, shaders::kSpriteFragment, Program::Build::Later);
  buffer_.upload(nullptr, 0);
  vao_ = make_vertex_array();
  glBindVertexArray(vao_.get());
  glBindBuffer(GL_ARRAY_BUFFER, buffer_.id());
  constexpr auto stride = static_cast<GLsizei>(sizeof(Vertex));
  attribute(kPosition, 2, offsetof(Vertex, position), stride);
  attribute(kUv, 2, offsetof(Vertex, uv), stride);
  attribute(kColor, 4, offsetof(Vertex, color), stride);
  attribute(kExtra, 4, offsetof(Vertex, extra), stride);
  attribute(kExtra2, 2, offsetof(Vertex, extra2), stride);
  glBindVertexArray(0);
}

void UiPass::add_rect(glm::vec2 min, glm::vec2 max, glm::vec2 uv_min, glm::vec2 uv_max, glm::vec4 color, float radius,
                      float mode) {
  add_part(min, max, min, max, uv_min, uv_max, color, radius, mode, cover_begin_);
}

void UiPass::add_part(glm::vec2 min, glm::vec2 max, glm::vec2 part_min, glm::vec2 part_max, glm::vec2 uv_min,
                      glm::vec2 uv_max, glm::vec4 color, float radius, float mode, size_t first_cover) {
  if (part_max.x <= part_min.x || part_max.y <= part_min.y) return;
  // Where an opaque image drawn later covers this part, leave that out: what
  // is left of it, above, below, left and right of the cover.
  for (size_t k = first_cover; k < cover_end_; ++k) {
    const Rect& c = covers_[k];
    if (c.min.x >= part_max.x || c.max.x <= part_min.x || c.min.y >= part_max.y || c.max.y <= part_min.y) continue;
    const float top = std::max(part_min.y, c.min.y), bottom = std::min(part_max.y, c.max.y);
    const auto rest = [&](glm::vec2 from, glm::vec2 to) {
      add_part(min, max, from, to, uv_min, uv_max, color, radius, mode, k + 1);
    };
    rest(part_min, {part_max.x, top});
    rest({part_min.x, bottom}, part_max);
    rest({part_min.x, top}, {std::min(part_max.x, c.min.x), bottom});
    rest({std::max(part_min.x, c.max.x), top}, {part_max.x, bottom});
    return;
  }
  const glm::vec2 centre = (min + max) * 0.5f, half = (max - min) * 0.5f;
  const auto uv_at = [&](glm::vec2 p) { return uv_min + (p - min) / (max - min) * (uv_max - uv_min); };
  const glm::vec2 corner[4] = {part_min, {part_max.x, part_min.y}, part_max, {part_min.x, part_max.y}};
  for (int i : {0, 1, 2, 0, 2, 3}) {
    vertices_.push_back({corner[i], uv_at(corner[i]), color, glm::vec4(corner[i] - centre, half), {radius, mode}});
  }
}

void UiPass::batch(bool plain, GLuint texture, RenderStats& stats) {
  if (!vertices_.empty() && (plain != plain_ || (texture && texture_ && texture != texture_))) flush(stats);
  plain_ = plain;
  if (texture) texture_ = texture;
}

UiPass::Shape UiPass::shape(const Image& image, float scale) const {
  Shape shape;
  shape.rect = ui_screen_rect(image.game_object());
  const glm::vec2 size = shape.rect.size();
  if (size.x <= 0.0f || size.y <= 0.0f) return shape;
  shape.radius = std::max(std::min(image.corner_radius * scale, std::min(size.x, size.y) * 0.5f), 0.0f);
  // The rounded shader's corners reach in by the radius, its smoothed edges by
  // under a pixel; a band of two pixels is sure to be whole inside them.
  shape.band = shape.radius > 0.0f ? 2.0f * pixel_ : 0.0f;
  shape.reach = shape.radius > 0.0f ? std::max(shape.radius, shape.band) : 0.0f;
  // Small images stay in one piece: splitting would cost more draws than it saves.
  constexpr float kPlainArea = 128.0f * 128.0f;
  const glm::vec2 core = size - 2.0f * shape.reach;
  shape.split = core.x > 0.0f && core.y > 0.0f && core.x * core.y >= kPlainArea;
  return shape;
}

void UiPass::add_image(const Image& image, const Shape& shape, GLuint texture, RenderStats& stats) {
  const glm::vec2 min = shape.rect.min, max = shape.rect.max;
  if (shape.rect.size().x <= 0.0f || shape.rect.size().y <= 0.0f) return;
  const glm::vec4 colour = shown_colour(image);
  const float radius = shape.radius, band = shape.band, e = shape.reach;
  if (!shape.split) {
    batch(false, texture, stats);
    add_rect(min, max, {0, 0}, {1, 1}, colour, radius, 0.0f);
    return;
  }
  const auto part = [&](glm::vec2 from, glm::vec2 to) {
    add_part(min, max, from, to, {0, 0}, {1, 1}, colour, radius, 0.0f, cover_begin_);
  };
  const auto inside = [&] {
    batch(true, texture, stats);
    const Rect middle = shape.middle();
    part(middle.min, middle.max);
    part({min.x + e, min.y + band}, {max.x - e, min.y + e});
    part({min.x + e, max.y - e}, {max.x - e, max.y - band});
  };
  const auto rim = [&] {
    batch(false, texture, stats);
    part(min, min + e);
    part({max.x - e, min.y}, {max.x, min.y + e});
    part({min.x, max.y - e}, {min.x + e, max.y});
    part(max - e, max);
    part({min.x + e, min.y}, {max.x - e, min.y + band});
    part({min.x + e, max.y - band}, {max.x - e, max.y});
    part({min.x, min.y + e}, {min.x + band, max.y - e});
    part({max.x - band, min.y + e}, {max.x, max.y - e});
  };
  // The pieces do not overlap: whichever suits the run being built goes first.
  if (plain_ && !vertices_.empty()) {
    inside();
    rim();
  } else {
    rim();
    inside();
  }
}

void UiPass::add_text(const Text& text, float scale) {
  if (text.text.empty()) return;
  const Rect rect = ui_screen_rect(text.game_object());
  const TextAlign align = text.align == Text::Align::Left    ? TextAlign::Left
                          : text.align == Text::Align::Right ? TextAlign::Right
                                                             : TextAlign::Center;
  const TextBlock block = layout_text(text.text, text.font_size * scale, text.bold, align, rect.size().x);
  // Whole pixels keep the glyph edges sharp.
  const glm::vec2 origin{std::round(rect.min.x), std::round(rect.center().y - block.size.y * 0.5f)};
  for (const GlyphQuad& q : block.quads) {
    add_rect(origin + q.min, origin + q.max, q.uv_min, q.uv_max, shown_colour(text), 0.0f, 1.0f);
  }
}

void UiPass::flush(RenderStats& stats) {
  if (vertices_.empty()) return;
  // Without the plain program the rounded one draws the same pieces alike.
  const Program& program = plain_ && plain_program_.valid() ? plain_program_ : program_;
  program.use();
  program.set("u_projection", projection_);
  program.set("u_texture", 0);
  if (!plain_) program.set("u_font", 1);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, textures_->font());
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture_ ? texture_ : textures_->white());
  buffer_.upload(vertices_.data(), vertices_.size() * sizeof(Vertex));
  glBindVertexArray(vao_.get());
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
  ++stats.draw_calls;
  stats.triangles += static_cast<int>(vertices_.size() / 3);
  vertices_.clear();
  texture_ = 0;
}

void UiPass::draw_special(const Image& image, const Program& program, float scale, GLuint target, glm::ivec2 size,
                          RenderStats& stats) {
  const Rect rect = ui_screen_rect(image.game_object());
  if (rect.size().x <= 0.0f || rect.size().y <= 0.0f) return;
  if (!grab_texture_ || grab_size_ != size) {
    grab_texture_ = make_texture(size, nullptr);
    grab_framebuffer_ = make_framebuffer(grab_texture_.get());
    half_texture_ = make_texture(glm::max(size / 2, glm::ivec2(1)), nullptr);
    half_framebuffer_ = make_framebuffer(half_texture_.get());
    grab_size_ = size;
  }
  // Copy what lies behind the panel, with a margin for the blur to reach into:
  // first the same rectangle (which also resolves a multisampled screen), then
  // down to half size, where the blur needs a quarter of the samples.
  const glm::vec2 to_pixels = glm::vec2(size) / screen_;
  const int margin = 64;
  const int x0 = std::max(0, static_cast<int>(rect.min.x * to_pixels.x) - margin) & ~1;
  const int x1 = std::min(size.x, static_cast<int>(rect.max.x * to_pixels.x) + margin);
  const int y0 = std::max(0, size.y - static_cast<int>(rect.max.y * to_pixels.y) - margin) & ~1;
  const int y1 = std::min(size.y, size.y - static_cast<int>(rect.min.y * to_pixels.y) + margin);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, target);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, grab_framebuffer_.get());
  glBlitFramebuffer(x0, y0, x1, y1, x0, y0, x1, y1, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, grab_framebuffer_.get());
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, half_framebuffer_.get());
  glBlitFramebuffer(x0, y0, x1, y1, x0 / 2, y0 / 2, x1 / 2, y1 / 2, GL_COLOR_BUFFER_BIT, GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, target);

  const float radius = std::min(image.corner_radius * scale, std::min(rect.size().x, rect.size().y) * 0.5f);
  add_rect(rect.min, rect.max, {0, 0}, {1, 1}, shown_colour(image), std::max(radius, 0.0f), 0.0f);
  program.use();
  program.set("u_projection", projection_);
  program.set("_GrabTexture", 2);
  program.set("_GrabTexture_TexelSize", glm::vec4(1.0f / glm::vec2(size), glm::vec2(size)));
  ContentPrograms::apply(program, *image.material);
  glActiveTexture(GL_TEXTURE2);
  glBindTexture(GL_TEXTURE_2D, half_texture_.get());
  glActiveTexture(GL_TEXTURE0);
  buffer_.upload(vertices_.data(), vertices_.size() * sizeof(Vertex));
  glBindVertexArray(vao_.get());
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
  ++stats.draw_calls;
  stats.triangles += 2;
  vertices_.clear();
}

const Program* UiPass::special_program(const Image& image) const {
  return screen_image_source(image) ? content_->find(image.material->shader_name()) : nullptr;
}

void UiPass::draw(Engine& engine, GLuint target, glm::ivec2 size, RenderStats& stats) {
  const auto graphics = graphics_in_draw_order(engine);
  if (graphics.empty()) return;
  screen_ = engine.screen_size();
  pixel_ = std::max(screen_.x / static_cast<float>(size.x), screen_.y / static_cast<float>(size.y));
  projection_ = glm::ortho(0.0f, screen_.x, screen_.y, 0.0f, -1.0f, 1.0f);

  // The opaque middles of large images, in draw order: what an earlier graphic
  // has under one is never seen, so it is not drawn. A panel that copies the
  // picture behind it (the blur) must see what was drawn before it, so a cover
  // after such a panel hides nothing before it.
  covers_.clear();
  std::vector<Shape> shapes(graphics.size());
  std::vector<const Program*> specials(graphics.size(), nullptr);
  std::vector<size_t> covers_after(graphics.size()), covers_until(graphics.size());
  for (size_t i = 0; i < graphics.size(); ++i) {
    if (const auto* image = dynamic_cast<const Image*>(graphics[i])) {
      specials[i] = special_program(*image);
      shapes[i] = shape(*image, canvas_scale(*image));
      if (!specials[i] && shapes[i].split && shown_colour(*image).a >= 1.0f &&
          !textures_->sprite(image->sprite).has_alpha) {
        covers_.push_back(shapes[i].middle());
      }
    }
    covers_after[i] = covers_.size();
  }
  size_t until = covers_.size();
  for (size_t i = graphics.size(); i-- > 0;) {
    if (specials[i]) until = covers_after[i];
    covers_until[i] = until;
  }

  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  vertices_.clear();
  texture_ = 0;
  for (size_t i = 0; i < graphics.size(); ++i) {
    const Graphic* g = graphics[i];
    cover_begin_ = covers_after[i];
    cover_end_ = covers_until[i];
    const float scale = canvas_scale(*g);
    if (const auto* image = dynamic_cast<const Image*>(g)) {
      if (specials[i]) {
        flush(stats);
        draw_special(*image, *specials[i], scale, target, size, stats);
      } else {
        add_image(*image, shapes[i], textures_->sprite(image->sprite).id, stats);
      }
    } else if (const auto* text = dynamic_cast<const Text*>(g)) {
      // Text joins any run of the rounded program (its atlas has a unit of its own).
      batch(false, 0, stats);
      add_text(*text, scale);
    }
  }
  flush(stats);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
}

}  // namespace engine::gl
