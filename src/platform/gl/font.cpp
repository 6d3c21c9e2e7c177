/*
 * Turns UTF-8 text into positioned, textured quads. The text is decoded to codepoints, broken into
 * lines whose widths are measured on the way, and each line is then placed by walking a pen along
 * it. Breaking and placing work in the atlas's bake pixels; one scale factor divides the width
 * limit on the way in and multiplies the quads on the way out. Measuring and placing look glyphs
 * up the same way, so widths and pen positions agree.
 */
#include "platform/gl/font.h"

#include <algorithm>
#include <cmath>

namespace engine::gl {
namespace {

// Binary search: the face's glyphs must be sorted by rising codepoint.
const BakedGlyph* find_glyph(const BakedFace& face, uint32_t codepoint) {
  const BakedGlyph* end = face.glyphs + face.glyph_count;
  const BakedGlyph* it =
      std::lower_bound(face.glyphs, end, codepoint, [](const BakedGlyph& g, uint32_t c) { return g.codepoint < c; });
  return it != end && it->codepoint == codepoint ? it : nullptr;
}

const BakedGlyph* glyph_or_fallback(const BakedFace& face, uint32_t codepoint) {
  if (const BakedGlyph* g = find_glyph(face, codepoint)) return g;
  return find_glyph(face, '?');
}

struct Line {
  std::vector<uint32_t> codepoints;
  float width = 0.0f;  // in bake pixels
};

float advance_of(const BakedFace& face, const std::vector<uint32_t>& text) {
  float width = 0.0f;
  for (uint32_t c : text) width += glyph_or_fallback(face, c)->advance;
  return width;
}

// Splits at '\n', then greedily fills each paragraph up to max_width (bake
// pixels; 0: no limit), breaking between words; a word wider than the limit
// gets a line of its own.
std::vector<Line> break_lines(const BakedFace& face, const std::vector<uint32_t>& text, float max_width) {
  std::vector<Line> lines;
  // Starting with one paragraph makes empty text yield one empty line.
  std::vector<std::vector<uint32_t>> paragraphs(1);
  for (uint32_t c : text) {
    if (c == '\n') {
      paragraphs.emplace_back();
    } else if (c != '\r') {
      paragraphs.back().push_back(c);
    }
  }
  for (const auto& paragraph : paragraphs) {
    if (max_width <= 0.0f) {
      lines.push_back({paragraph, advance_of(face, paragraph)});
      continue;
    }
    Line line;
    size_t i = 0;
    while (i < paragraph.size()) {
      // Each space ends a word, so a doubled space gives an empty word and both spaces survive
      // inside a line, while spaces at the start of a paragraph drop out.
      size_t end = i;
      while (end < paragraph.size() && paragraph[end] != ' ') ++end;
      std::vector<uint32_t> word(paragraph.begin() + static_cast<long>(i), paragraph.begin() + static_cast<long>(end));
      const float word_width = advance_of(face, word);
      const float space = line.codepoints.empty() ? 0.0f : glyph_or_fallback(face, ' ')->advance;
      // With a limit of 100, a line of 60, a space of 5 and a word of 40 make 105, so the word
      // moves down and the space is dropped. An empty line takes its word untested.
      if (!line.codepoints.empty() && line.width + space + word_width > max_width) {
        lines.push_back(std::move(line));
        // Moving from the line leaves its width as it was, so both fields are reset here.
        line = {};
      } else if (!line.codepoints.empty()) {
        line.codepoints.push_back(' ');
        line.width += space;
      }
      line.codepoints.insert(line.codepoints.end(), word.begin(), word.end());
      line.width += word_width;
      i = end + 1;
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

}  // namespace

std::vector<uint32_t> decode_utf8(std::string_view text) {
  std::vector<uint32_t> out;
  size_t i = 0;
  while (i < text.size()) {
    const auto byte = static_cast<unsigned char>(text[i]);
    int extra = byte < 0x80 ? 0 : (byte >> 5) == 0x6 ? 1 : (byte >> 4) == 0xE ? 2 : (byte >> 3) == 0x1E ? 3 : -1;
    // Keeps the lead byte's payload bits; the loop adds six per following byte. C3 A9 starts as 3
    // and becomes (3 << 6) | 0x29 = 0xE9.
    uint32_t c = extra == 0 ? byte : extra == 1 ? byte & 0x1Fu : extra == 2 ? byte & 0x0Fu : byte & 0x07u;
    bool ok = extra >= 0 && i + static_cast<size_t>(extra) < text.size();
    for (int k = 1; ok && k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
      if ((next & 0xC0) != 0x80) ok = false;
      c = (c << 6) | (next & 0x3Fu);
    }
    if (!ok) {
      out.push_back(0xFFFD);
      // Skips only the lead byte, so a valid character right after a broken sequence is still
      // read.
      ++i;
      continue;
    }
    out.push_back(c);
    i += static_cast<size_t>(extra) + 1;
  }
  return out;
}

TextBlock layout_text(std::string_view text, float line_height, bool bold, TextAlign align, float max_width) {
  const BakedAtlas& atlas = kBakedAtlas;
  const BakedFace& face = bold ? atlas.bold : atlas.regular;
  const float line_advance = face.ascent + face.descent + face.line_gap;
  // A line height of 24 over an advance of 48 gives 0.5, and a max_width of 200 then allows 400
  // bake pixels.
  const float scale = line_height / line_advance;  // screen units per bake pixel
  const std::vector<Line> lines = break_lines(face, decode_utf8(text), max_width / scale);

  TextBlock block;
  block.lines = static_cast<int>(lines.size());
  float widest = 0.0f;
  for (const Line& l : lines) widest = std::max(widest, l.width);
  const float box = max_width > 0.0f ? max_width / scale : widest;
  block.size = {widest * scale, line_height * static_cast<float>(lines.size())};

  const glm::vec2 texel{1.0f / static_cast<float>(atlas.width), 1.0f / static_cast<float>(atlas.height)};
  for (size_t row = 0; row < lines.size(); ++row) {
    const Line& line = lines[row];
    // A word wider than the box makes the difference negative: centred text then sticks out on
    // both sides, right-aligned text on the left.
    float pen = align == TextAlign::Left ? 0.0f : align == TextAlign::Center ? (box - line.width) * 0.5f : box - line.width;
    // Half the line gap goes above the ascent, the rest below the descent.
    const float baseline = face.line_gap * 0.5f + face.ascent + line_advance * static_cast<float>(row);
    for (uint32_t c : line.codepoints) {
      const BakedGlyph* g = glyph_or_fallback(face, c);
      // Glyphs without a picture get no quad but still move the pen.
      if (g->width > 0) {
        GlyphQuad q{};
        q.min = glm::vec2(pen + g->offset_x, baseline + g->offset_y) * scale;
        q.max = q.min + glm::vec2(g->width, g->height) * scale;
        q.uv_min = glm::vec2(g->x, g->y) * texel;
        q.uv_max = glm::vec2(g->x + g->width, g->y + g->height) * texel;
        block.quads.push_back(q);
      }
      pen += g->advance;
    }
  }
  if (max_width > 0.0f) block.size.x = std::min(block.size.x, max_width);
  return block;
}

}  // namespace engine::gl
