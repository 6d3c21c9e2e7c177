// The yardstick of the web benchmarks: the barest emscripten WebGL2 page,
// which makes a context and clears the screen every animation frame. The
// first-frame and idle-cost benchmarks (bench/web_first_frame.mjs,
// bench/web_idle.mjs) measure the game against it in the same run.
#include <GLES3/gl3.h>
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

namespace {

bool g_shown = false;

void frame() {
  glClearColor(0.75f, 0.9f, 1.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (!g_shown) {
    g_shown = true;
    EM_ASM({ window.bankday.firstFrameAt = performance.now(); window.bankday.ready = true; });
  }
}

}  // namespace

int main() {
  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.majorVersion = 2;
  attributes.alpha = EM_FALSE;
  attributes.enableExtensionsByDefault = EM_FALSE;
  const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context("#canvas", &attributes);
  if (context <= 0) return 1;
  emscripten_webgl_make_context_current(context);
  emscripten_set_main_loop(frame, 0, EM_FALSE);
  return 0;
}
