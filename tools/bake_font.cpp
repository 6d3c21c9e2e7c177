// Bakes the game's glyphs (printable ASCII and a few symbols) from the regular
// and bold DejaVu Sans faces into one signed-distance-field atlas, and writes
// it in two pieces, each encoded as font_atlas.h describes: a C++ source with
// the metrics and the boot picture (only the glyphs the boot scene draws;
// every other glyph's box blank), and the rest of the picture as a file of
// its own (what the boot picture lacks). Native programs embed both; the
// player's web page fetches the rest after its first frame. No font is read
// at run time.
//
//   bake_font <out.cpp> <rest.bin> <regular.ttf> <bold.ttf>
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gl/font_atlas.h"

namespace {

constexpr int kBakeSize = 32;  // ascent + descent in pixels (24 and 28 notch the title's inner corners)
constexpr int kPadding = 4;    // pixels of distance field around each glyph
constexpr int kAtlasWidth = 512;
// Distances are kept in steps of this many of the 256 values: the outline
// moves by at most an eighth of a bake pixel, and the picture is stored as
// each pixel's step (0 for none), whose differences the download's gzip or
// brotli packs tighter still (font_atlas.h).
constexpr int kDistanceStep = 8;
// "€$£•✓✗●" besides ASCII; the ones a face lacks are skipped.
constexpr unsigned kSymbols[] = {0x20AC, 0x24, 0xA3, 0x2022, 0x2713, 0x2717, 0x25CF};
// What the boot scene draws, by face (its title, PLAY and the bank's sign,
// all bold): the boot picture holds these glyphs only.
// tests/render/boot_atlas_test.cpp fails when the boot scene draws another.
constexpr std::string_view kBootRegular;
constexpr std::string_view kBootBold = "BANK DAY PLAY";

struct Glyph {
  unsigned codepoint = 0;
  bool boot = false;  // in the boot picture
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

bool load(Face& face, const char* path, std::string_view boot) {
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
    g.boot = c < 128 && boot.find(static_cast<char>(c)) != std::string_view::npos;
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

// The encoded picture of the glyphs `keep` picks (every other pixel blank),
// checked to decode to itself.
bool encode_part(const std::vector<const Glyph*>& glyphs, int height, bool (*keep)(const Glyph&),
                 std::vector<unsigned char>& encoded) {
  std::vector<unsigned char> atlas(static_cast<size_t>(kAtlasWidth) * static_cast<size_t>(height), 0);
  for (const Glyph* g : glyphs) {
    if (!keep(*g)) continue;
    for (int row = 0; row < g->height; ++row) {
      std::copy_n(g->pixels.begin() + static_cast<long>(row) * g->width, g->width,
                  atlas.begin() + static_cast<long>(g->y + row) * kAtlasWidth + g->x);
    }
  }
  for (unsigned char& d : atlas) {
    if (d != 0) d = static_cast<unsigned char>(d / kDistanceStep + 1);  // shown as its step's middle
  }
  encoded = engine::gl::encode_atlas_pixels(atlas, kAtlasWidth, height);
  if (engine::gl::decode_atlas_pixels(encoded.data(), encoded.size(), kAtlasWidth, height) != atlas) {
    std::fprintf(stderr, "bake_font: the encoded atlas does not decode to itself\n");
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: bake_font <out.cpp> <rest.bin> <regular.ttf> <bold.ttf>\n");
    return 2;
  }
  Face regular, bold;
  if (!load(regular, argv[3], kBootRegular) || !load(bold, argv[4], kBootBold)) return 1;

  std::vector<Glyph*> all;
  for (Face* f : {&regular, &bold}) {
    for (Glyph& g : f->glyphs) all.push_back(&g);
  }
  const int height = pack(all);
  const std::vector<const Glyph*> packed(all.begin(), all.end());
  std::vector<unsigned char> boot, rest;
  if (!encode_part(packed, height, [](const Glyph& g) { return g.boot; }, boot) ||
      !encode_part(packed, height, [](const Glyph& g) { return !g.boot; }, rest)) {
    return 1;
  }

  std::ostringstream out;
  out << "// Generated by tools/bake_font.cpp from DejaVuSans.ttf and DejaVuSans-Bold.ttf, with\n"
         "// font_atlas_rest.bin. Do not edit; regenerate with `cmake --build build/native --target font_atlas`.\n"
         "#include \"platform/gl/font_atlas.h\"\n\nnamespace engine::gl {\nnamespace {\n\n";
  write_face(out, "Regular", regular);
  write_face(out, "Bold", bold);
  out << "// The boot picture.\nconst unsigned char kPixels[] = {";
  for (size_t i = 0; i < boot.size(); ++i) {
    if (i % 32 == 0) out << "\n   ";
    out << ' ' << static_cast<int>(boot[i]) << ',';
  }
  out << "\n};\n\n}  // namespace\n\n";
  out << "const BakedAtlas kBakedAtlas = {" << kBakeSize << ", " << kPadding << ".0f, " << kAtlasWidth << ", "
      << height << ", " << kDistanceStep << ", kPixels, sizeof(kPixels),\n    " << face_fields("Regular", regular) << ",\n    "
      << face_fields("Bold", bold) << "};\n\n}  // namespace engine::gl\n";

  std::ofstream file(argv[1], std::ios::binary);
  file << out.str();
  std::ofstream rest_file(argv[2], std::ios::binary);
  rest_file.write(reinterpret_cast<const char*>(rest.data()), static_cast<std::streamsize>(rest.size()));
  if (!file || !rest_file) {
    std::fprintf(stderr, "bake_font: cannot write %s or %s\n", argv[1], argv[2]);
    return 1;
  }
  std::printf("bake_font: %d glyphs, atlas %dx%d, %d bytes encoded for the boot glyphs, %d for the rest\n",
              static_cast<int>(all.size()), kAtlasWidth, height, static_cast<int>(boot.size()),
              static_cast<int>(rest.size()));
  return 0;
}
