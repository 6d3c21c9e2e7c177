#include "platform/gl/shaders.h"

namespace engine::gl::shaders {

// Lighting per vertex (the primitives are finely enough divided for it), so a
// fragment costs a multiply and an add even on a software rasteriser: a key
// light wrapped round the shape by u_wrap, a sky/ground ambient, a faint
// highlight and a soft rim on the sides that turn away from the eye, so
// colours read close to their nominal values, no side goes dark and each face
// of a box takes its own shade.
const char* const kMeshVertex = R"(#version 300 es
in vec3 a_position;
in vec3 a_normal;
in vec2 a_uv;
in mat4 i_model;
in mat3 i_normal;
in vec4 i_color;
in vec4 i_emission;
uniform mat4 u_view_projection;
uniform vec3 u_light_direction;
uniform vec3 u_light_color;
uniform vec3 u_sky;
uniform vec3 u_ground;
uniform vec3 u_rim;
uniform float u_wrap;
uniform vec3 u_camera;
uniform float u_lit;
out vec2 v_uv;
out vec4 v_color;
out vec3 v_light;
out vec3 v_add;
void main() {
  vec4 world = i_model * vec4(a_position, 1.0);
  vec3 n = normalize(i_normal * a_normal);
  vec3 to_light = -u_light_direction;
  float key = clamp((dot(n, to_light) + u_wrap) / (1.0 + u_wrap), 0.0, 1.0);
  vec3 ambient = mix(u_ground, u_sky, n.y * 0.5 + 0.5);
  vec3 to_eye = normalize(u_camera - world.xyz);
  float highlight = pow(max(dot(n, normalize(to_eye + to_light)), 0.0), 40.0) * 0.12;
  float rim = pow(1.0 - max(dot(n, to_eye), 0.0), 3.0) * (1.0 - n.y * n.y);
  v_light = mix(vec3(1.0), ambient + u_light_color * key, u_lit);
  v_add = (vec3(highlight) + u_rim * rim) * u_lit + i_emission.rgb;
  v_uv = a_uv;
  v_color = i_color;
  gl_Position = u_view_projection * world;
}
)";

const char* const kMeshFragment = R"(#version 300 es
precision mediump float;
in vec2 v_uv;
in vec4 v_color;
in vec3 v_light;
in vec3 v_add;
uniform sampler2D u_texture;
uniform bool u_textured;
out vec4 frag_color;
void main() {
  vec4 base = u_textured ? v_color * texture(u_texture, v_uv) : v_color;
  frag_color = vec4(base.rgb * v_light + v_add, base.a);
}
)";

const char* const kQuadVertex = R"(#version 300 es
in vec3 a_position;
in vec2 a_uv;
in vec4 a_color;
uniform mat4 u_view_projection;
out vec2 v_uv;
out vec4 v_color;
void main() {
  v_uv = a_uv;
  v_color = a_color;
  gl_Position = u_view_projection * vec4(a_position, 1.0);
}
)";

const char* const kSpriteFragment = R"(#version 300 es
precision mediump float;
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_texture;
out vec4 frag_color;
void main() {
  frag_color = v_color * texture(u_texture, v_uv);
}
)";

// Signed-distance glyphs: 0.5 is the outline; the edge is smoothed over about
// one screen pixel whatever the text's size.
const char* const kTextFragment = R"(#version 300 es
precision mediump float;
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_texture;
out vec4 frag_color;
void main() {
  float d = texture(u_texture, v_uv).r;
  float w = max(fwidth(d) * 0.7, 1e-4);
  float a = smoothstep(0.5 - w, 0.5 + w, d);
  frag_color = vec4(v_color.rgb, v_color.a * a);
}
)";

// Screen UI in screen pixels (origin top left). a_extra: offset from the
// rect centre and half size; a_extra2: corner radius and mode (0 image, 1 text).
// The UI gives two coordinates (z is then 0); the scene's first frame draws
// its sprites and 3D text with this program too, in three.
const char* const kUiVertex = R"(#version 300 es
in vec3 a_position;
in vec2 a_uv;
in vec4 a_color;
in vec4 a_extra;
in vec2 a_extra2;
uniform mat4 u_projection;
out vec2 v_uv;
out vec4 v_color;
out vec2 v_local;
out vec2 v_half;
out float v_radius;
out float v_mode;
void main() {
  v_uv = a_uv;
  v_color = a_color;
  v_local = a_extra.xy;
  v_half = a_extra.zw;
  v_radius = a_extra2.x;
  v_mode = a_extra2.y;
  gl_Position = u_projection * vec4(a_position, 1.0);
}
)";

const char* const kUiFragment = R"(#version 300 es
precision mediump float;
in vec2 v_uv;
in vec4 v_color;
in vec2 v_local;
in vec2 v_half;
in float v_radius;
in float v_mode;
uniform sampler2D u_texture;
uniform sampler2D u_font;
out vec4 frag_color;
void main() {
  if (v_mode > 0.5) {
    float d = texture(u_font, v_uv).r;
    float w = max(fwidth(d) * 0.7, 1e-4);
    frag_color = vec4(v_color.rgb, v_color.a * smoothstep(0.5 - w, 0.5 + w, d));
    return;
  }
  vec4 c = v_color * texture(u_texture, v_uv);
  if (v_radius > 0.0) {
    vec2 q = abs(v_local) - (v_half - vec2(v_radius));
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - v_radius;
    c.a *= clamp(0.5 - d / max(fwidth(d), 1e-4), 0.0, 1.0);
  }
  frag_color = c;
}
)";

// One triangle over the whole target; v_uv runs 0..1 across the image.
const char* const kFullScreenVertex = R"(#version 300 es
in vec2 a_position;
out vec2 v_uv;
void main() {
  v_uv = a_position * 0.5 + 0.5;
  gl_Position = vec4(a_position, 0.0, 1.0);
}
)";

// An exact copy: each destination pixel fetches its source texel, so equal
// sizes give the picture bit for bit.
const char* const kCopyFragment = R"(#version 300 es
precision highp float;
in vec2 v_uv;
uniform sampler2D _MainTex;
uniform vec2 u_scale;
out vec4 frag_color;
void main() {
  frag_color = texelFetch(_MainTex, ivec2(gl_FragCoord.xy * u_scale), 0);
}
)";

}  // namespace engine::gl::shaders
