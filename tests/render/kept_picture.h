// Render tests can keep their pictures for a person to look at: with
// BANKDAY_TEST_PICTURES=DIR each picture is also written to DIR/NAME.png, and
// a picture drawn on an upright screen gets "-upright" in its name.
#pragma once

#include <cstdlib>
#include <string>

#include "platform/gl/renderer.h"
#include "platform/sdl/png.h"

namespace render_test {

inline const engine::gl::Pixels& keep_picture(const engine::gl::Pixels& p, const std::string& name) {
  if (const char* dir = std::getenv("BANKDAY_TEST_PICTURES")) {
    engine::write_png(std::string(dir) + "/" + name + (p.height > p.width ? "-upright" : "") + ".png", p);
  }
  return p;
}

}  // namespace render_test
