// What one frame cost the GPU side: draw calls, passes and texture uploads.
#pragma once

namespace engine::gl {

struct RenderStats {
  int draw_calls = 0;
  int cameras = 0;
  int post_passes = 0;      // full-screen passes of camera effects, copies included
  int texture_uploads = 0;  // sprite pictures sent to the GPU this frame
  int triangles = 0;
  int gl_objects = 0;       // GL names alive after the frame (buffers, textures, framebuffers...)
};

}  // namespace engine::gl
