// Text layout over the baked glyph atlas: UTF-8 in, one quad per glyph out,
// for 3D labels and screen text alike. Lines break at '\n' and, given a
// width, between words. Plain CPU code; the renderer uploads the atlas.
#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <string_view>
#include <vector>

#include "platform/gl/font_atlas.h"

namespace engine::gl {

struct GlyphQuad {
  glm::vec2 min, max;        // top left and bottom right, y down
  glm::vec2 uv_min, uv_max;  // in the atlas
};

enum class TextAlign { Left, Center, Right };

struct TextBlock {
  std::vector<GlyphQuad> quads;
  glm::vec2 size{0.0f};  // widest line, lines * line height
  int lines = 0;
};

// Decodes UTF-8; a broken sequence gives U+FFFD for its first byte.
std::vector<uint32_t> decode_utf8(std::string_view text);

// Lays text out with its top left at (0, 0): line_height is the distance
// between baselines (the height of one line), max_width 0 means no wrapping.
// Lines are aligned inside the widest line (or max_width when wrapping).
// Characters the atlas lacks draw as '?'.
TextBlock layout_text(std::string_view text, float line_height, bool bold, TextAlign align = TextAlign::Left,
                      float max_width = 0.0f);

}  // namespace engine::gl
