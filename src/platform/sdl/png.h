// Writes a rendered picture as a PNG file (native builds only).
#pragma once

#include <string>

#include "platform/gl/renderer.h"

namespace engine {

// False (and one warning line) when the file cannot be written.
bool write_png(const std::string& path, const gl::Pixels& pixels);

}  // namespace engine
