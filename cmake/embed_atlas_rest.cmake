# Writes the rest of the glyph atlas (src/platform/gl/font_atlas_rest.bin) as
# a C++ source, for the programs that embed it (cmake/window.cmake).
#   cmake -DIN=font_atlas_rest.bin -DOUT=font_atlas_rest.cpp -P embed_atlas_rest.cmake
file(READ "${IN}" hex HEX)
string(REGEX REPLACE "(................................................................)" "\\1\n" hex "${hex}")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
file(WRITE "${OUT}" "// Written by cmake/embed_atlas_rest.cmake from font_atlas_rest.bin.
#include \"platform/gl/font_atlas.h\"

namespace engine::gl {
namespace {

const unsigned char kRest[] = {
${bytes}
};

}  // namespace

std::span<const unsigned char> embedded_atlas_rest() { return kRest; }

}  // namespace engine::gl
")
