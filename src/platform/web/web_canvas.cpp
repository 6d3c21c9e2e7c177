#include "platform/web/web_canvas.h"

#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

namespace engine::web {

bool WebCanvas::create_context() {
  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.majorVersion = 2;
  attributes.minorVersion = 0;
  attributes.alpha = EM_FALSE;
  attributes.antialias = EM_TRUE;  // cheap on phones' tiled GPUs, and edges stay smooth
  attributes.depth = EM_TRUE;
  attributes.stencil = EM_FALSE;  // the renderer uses none
  attributes.preserveDrawingBuffer = EM_FALSE;
  // Everything the renderer draws with (R8 and RGBA8 textures, depth
  // renderbuffers, framebuffer blits) is core WebGL2, so no extension is
  // switched on; switching on every one the browser offers costs about 20 ms
  // of the first frame. A renderer feature that needs one enables it here.
  attributes.enableExtensionsByDefault = EM_FALSE;
  // The page has made the context already, with these attributes
  // (web/index.html), while the game downloaded: asked again, the canvas
  // gives that one.
  const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(selector_.c_str(), &attributes);
  if (context <= 0) return false;
  context_ = static_cast<int>(context);
  emscripten_webgl_make_context_current(context);
  // Taken: true asks the browser to give the context back when it can.
  emscripten_set_webglcontextlost_callback(selector_.c_str(), this, EM_FALSE,
      [](int, const void*, void* self) -> EM_BOOL {
        static_cast<WebCanvas*>(self)->lost_ = true;
        return EM_TRUE;
      });
  emscripten_set_webglcontextrestored_callback(selector_.c_str(), this, EM_FALSE,
      [](int, const void*, void* self) -> EM_BOOL {
        static_cast<WebCanvas*>(self)->lost_ = false;
        return EM_TRUE;
      });
  // The page has sized the canvas already (index.html), so the context's
  // buffers are made once at their size: setting a canvas's width or height
  // makes them again, even to the same number, and at a phone's size with
  // antialiasing each time costs tens of milliseconds of the first frame.
  int width = 0;
  int height = 0;
  emscripten_get_canvas_element_size(selector_.c_str(), &width, &height);
  size_ = {width, height};
  fit();
  return true;
}

bool WebCanvas::lost() const {
  // Also asked of the context itself: it may be gone before the event arrives.
  return lost_ || (context_ > 0 && emscripten_is_webgl_context_lost(context_));
}

glm::ivec2 WebCanvas::fitting_size() const {
  double css_width = 0.0;
  double css_height = 0.0;
  emscripten_get_element_css_size(selector_.c_str(), &css_width, &css_height);
  const double ratio = emscripten_get_device_pixel_ratio();
  return {std::max(1, static_cast<int>(std::lround(css_width * ratio))),
          std::max(1, static_cast<int>(std::lround(css_height * ratio)))};
}

glm::ivec2 WebCanvas::fit() {
  double css_width = 0.0;
  double css_height = 0.0;
  emscripten_get_element_css_size(selector_.c_str(), &css_width, &css_height);
  set_size(fitting_size());
  if (css_width > 0.0 && css_height > 0.0) {
    scale_ = glm::vec2(static_cast<float>(size_.x / css_width), static_cast<float>(size_.y / css_height));
  }
  return size_;
}

glm::ivec2 WebCanvas::set_size(glm::ivec2 size) {
  if (size != size_) {
    emscripten_set_canvas_element_size(selector_.c_str(), size.x, size.y);
    size_ = size;
  }
  return size_;
}

}  // namespace engine::web
