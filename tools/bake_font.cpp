// Bakes the game's glyphs (printable ASCII and a few symbols) from the regular
// and bold DejaVu Sans faces into one signed-distance-field atlas, and writes
// it with its metrics as a C++ source (the picture inline, encoded as
// font_atlas.h describes), so the native and web builds embed the same small
// file and read no font at run time.
//
//   bake_font <out.cpp> <regular.ttf> <bold.ttf>
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "platform/gl/font_atlas.h"

namespace {

constexpr int kBakeSize = 32;  // ascent + descent in pixels (24 and 28 notch the title's inner corners)
constexpr int kPadding = 4;    // pixels of distance field around each glyph
constexpr int kAtlasWidth = 512;
// Distances are kept in steps of this many of the 256 levels: the outline
// moves by at most an eighth of a bake pixel, and the download's gzip or
// brotli packs the coarser differences tighter.
constexpr int kDistanceStep = 8;
// "€$£•✓✗●" besides ASCII; the ones a face lacks are skipped.
constexpr unsigned kSymbols[] = {0x20AC, 0x24, 0xA3, 0x2022, 0x2713, 0x2717, 0x25CF};

struct Glyph {
  unsigned codepoint = 0;
  int x = 0, y = 0, width = 0, height = 0;
  float offset_x = 0, offset_y = 0, advance = 0;
  std::vector<unsigned char> pixels;
};

struct Face {
  std::vector<unsigned char> file;
  stbtt_fontinfo info{};
  float ascent = 0, descent = 0, line_gap = 0;
  std::vector<Glyph> glyphs;
};

bool load(Face& face, const char* path) {
  std::ifstream in(path, std::ios::binary);
  face.file.assign(std::istreambuf_iterator<char>(in), {});
  if (face.file.empty() || !stbtt_InitFont(&face.info, face.file.data(), 0)) {
    std::fprintf(stderr, "bake_font: cannot read %s\n", path);
    return false;
  }
  const float scale = stbtt_ScaleForPixelHeight(&face.info, kBakeSize);
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&face.info, &ascent, &descent, &gap);
  face.ascent = static_cast<float>(ascent) * scale;
  face.descent = static_cast<float>(-descent) * scale;
  face.line_gap = static_cast<float>(gap) * scale;

  std::vector<unsigned> codepoints;
  for (unsigned c = 32; c < 127; ++c) codepoints.push_back(c);
  for (unsigned c : kSymbols) codepoints.push_back(c);
  std::sort(codepoints.begin(), codepoints.end());
  codepoints.erase(std::unique(codepoints.begin(), codepoints.end()), codepoints.end());

  for (unsigned c : codepoints) {
    if (c != 32 && stbtt_FindGlyphIndex(&face.info, static_cast<int>(c)) == 0) continue;
    Glyph g;
    g.codepoint = c;
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&face.info, static_cast<int>(c), &advance, &bearing);
    g.advance = static_cast<float>(advance) * scale;
    int xoff = 0, yoff = 0;
    unsigned char* sdf = stbtt_GetCodepointSDF(&face.info, scale, static_cast<int>(c), kPadding, 128,
                                               128.0f / kPadding, &g.width, &g.height, &xoff, &yoff);
    if (sdf) {
      g.pixels.assign(sdf, sdf + static_cast<size_t>(g.width) * static_cast<size_t>(g.height));
      stbtt_FreeSDF(sdf, nullptr);
    } else {
      g.width = g.height = 0;
    }
    g.offset_x = static_cast<float>(xoff);
    g.offset_y = static_cast<float>(yoff);
    face.glyphs.push_back(std::move(g));
  }
  return true;
}

// Shelf packing, tallest glyphs first; returns the atlas height.
int pack(std::vector<Glyph*>& glyphs) {
  std::sort(glyphs.begin(), glyphs.end(), [](Glyph* a, Glyph* b) { return a->height > b->height; });
  int x = 1, y = 1, shelf = 0;
  for (Glyph* g : glyphs) {
    if (g->width == 0) continue;
    if (x + g->width + 1 > kAtlasWidth) {
      x = 1;
      y += shelf + 1;
      shelf = 0;
    }
    g->x = x;
    g->y = y;
    x += g->width + 1;
    shelf = std::max(shelf, g->height);
  }
  return (y + shelf + 1 + 3) / 4 * 4;
}

void write_face(std::ostringstream& out, const char* name, const Face& face) {
  out << "const BakedGlyph k" << name << "[] = {\n";
  for (const Glyph& g : face.glyphs) {
    char line[160];
    std::snprintf(line, sizeof line, "    {%u, %d, %d, %d, %d, %.2ff, %.2ff, %.3ff},\n", g.codepoint, g.x, g.y, g.width,
                  g.height, static_cast<double>(g.offset_x), static_cast<double>(g.offset_y),
                  static_cast<double>(g.advance));
    out << line;
  }
  out << "};\n";
}

std::string face_fields(const char* name, const Face& face) {
  char text[200];
  std::snprintf(text, sizeof text, "{%.3ff, %.3ff, %.3ff, k%s, %d}", static_cast<double>(face.ascent),
                static_cast<double>(face.descent), static_cast<double>(face.line_gap), name,
                static_cast<int>(face.glyphs.size()));
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: bake_font <out.cpp> <regular.ttf> <bold.ttf>\n");
    return 2;
  }
  Face regular, bold;
  if (!load(regular, argv[2]) || !load(bold, argv[3])) return 1;

  std::vector<Glyph*> all;
  for (Face* f : {&regular, &bold}) {
    for (Glyph& g : f->glyphs) all.push_back(&g);
  }
  const int height = pack(all);
  std::vector<unsigned char> atlas(static_cast<size_t>(kAtlasWidth) * static_cast<size_t>(height), 0);
  for (const Glyph* g : all) {
    for (int row = 0; row < g->height; ++row) {
      std::copy_n(g->pixels.begin() + static_cast<long>(row) * g->width, g->width,
                  atlas.begin() + static_cast<long>(g->y + row) * kAtlasWidth + g->x);
    }
  }
  for (unsigned char& d : atlas) {
    if (d != 0) d = static_cast<unsigned char>(d / kDistanceStep * kDistanceStep + kDistanceStep / 2);
  }
  const std::vector<unsigned char> encoded = engine::gl::encode_atlas_pixels(atlas, kAtlasWidth, height);
  if (engine::gl::decode_atlas_pixels(encoded.data(), encoded.size(), kAtlasWidth, height) != atlas) {
    std::fprintf(stderr, "bake_font: the encoded atlas does not decode to itself\n");
    return 1;
  }

  std::ostringstream out;
  out << "// Generated by tools/bake_font.cpp from DejaVuSans.ttf and DejaVuSans-Bold.ttf. Do not edit;\n"
         "// regenerate with `cmake --build build/native --target font_atlas`.\n"
         "#include \"platform/gl/font_atlas.h\"\n\nnamespace engine::gl {\nnamespace {\n\n";
  write_face(out, "Regular", regular);
  write_face(out, "Bold", bold);
  out << "const unsigned char kPixels[] = {";
  for (size_t i = 0; i < encoded.size(); ++i) {
    if (i % 32 == 0) out << "\n   ";
    out << ' ' << static_cast<int>(encoded[i]) << ',';
  }
  out << "\n};\n\n}  // namespace\n\n";
  out << "const BakedAtlas kBakedAtlas = {" << kBakeSize << ", " << kPadding << ".0f, " << kAtlasWidth << ", "
      << height << ", kPixels, sizeof(kPixels),\n    " << face_fields("Regular", regular) << ",\n    "
      << face_fields("Bold", bold) << "};\n\n}  // namespace engine::gl\n";

  std::ofstream file(argv[1], std::ios::binary);
  file << out.str();
  if (!file) {
    std::fprintf(stderr, "bake_font: cannot write %s\n", argv[1]);
    return 1;
  }
  std::printf("bake_font: %d glyphs, atlas %dx%d, %d bytes encoded\n", static_cast<int>(all.size()), kAtlasWidth,
              height, static_cast<int>(encoded.size()));
  return 0;
}
