/*
 * Saves tightly packed RGBA rows (four bytes a pixel, so a row 10 pixels wide takes 40) and treats
 * an empty picture as a failed write.
 */
#include "platform/sdl/png.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include "platform/base/log.h"

namespace engine {

bool write_png(const std::string& path, const gl::Pixels& pixels) {
  if (pixels.width > 0 && pixels.height > 0 &&
      stbi_write_png(path.c_str(), pixels.width, pixels.height, 4, pixels.rgba.data(), pixels.width * 4)) {
    return true;
  }
  Log::warning("Could not write the screenshot " + path);
  return false;
}

}  // namespace engine
