// GLSL ES 3.00 programs that content adds under a shader name (screen effects,
// special UI looks). Plain text, no GL: game code registers a source and
// the name at once, and the GL renderer compiles a source the first time a
// material with that shader is drawn.
//
// A FullScreen program gets `in vec2 v_uv` (0..1 over the image) and the
// source image as `uniform sampler2D _MainTex`. A ScreenImage program draws a
// screen UI image and gets `in vec2 v_uv; in vec4 v_color; in vec2 v_local;
// in vec2 v_half; in float v_radius;` (pixel offset from the rect centre, half
// size, corner radius), and `_GrabTexture`: a copy of what was drawn before
// the image (at reduced resolution, filtered), spanning the screen, with
// `_GrabTexture_TexelSize` (1/w, 1/h, w, h) of the screen in pixels, so
// gl_FragCoord.xy * _GrabTexture_TexelSize.xy is where to read behind a pixel. Both write
// `out vec4 frag_color`. Material floats become `uniform float <name>`,
// colours `uniform vec4 <name>`.
#pragma once

#include <string>

namespace engine {

struct ShaderSource {
  enum class Stage { FullScreen, ScreenImage };
  Stage stage = Stage::FullScreen;
  std::string fragment;
};

// Registers the source and the shader name (Shader::find then knows it).
void register_shader_source(const std::string& name, ShaderSource source);
// nullptr when no source is registered under the name.
const ShaderSource* find_shader_source(const std::string& name);

}  // namespace engine
