// The player's web build carries no rest of the glyph atlas: its page fetches
// it after the first frame, and web/main.cpp adds it to atlas_picture() before
// a level loads. (Programs that embed it link cmake/embed_atlas_rest.cmake's
// source instead.)
#include "platform/gl/font_atlas.h"

namespace engine::gl {

std::span<const unsigned char> embedded_atlas_rest() { return {}; }

}  // namespace engine::gl
