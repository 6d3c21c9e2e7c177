#include "effects/effect_shaders.h"

#include "platform/render/shader_source.h"

namespace {

// Rec. 601 luma: the same weights in both camera effects, so a full
// black-and-white blend matches the greyscale effect.
constexpr const char* kBlackAndWhite = R"(#version 300 es
precision mediump float;
in vec2 v_uv;
uniform sampler2D _MainTex;
uniform float _bwBlend;
out vec4 frag_color;
void main() {
  vec4 c = texture(_MainTex, v_uv);
  float luma = dot(c.rgb, vec3(0.299, 0.587, 0.114));
  frag_color = vec4(mix(c.rgb, vec3(luma), _bwBlend), c.a);
}
)";

constexpr const char* kGrayScale = R"(#version 300 es
precision mediump float;
in vec2 v_uv;
uniform sampler2D _MainTex;
out vec4 frag_color;
void main() {
  vec4 c = texture(_MainTex, v_uv);
  float luma = dot(c.rgb, vec3(0.299, 0.587, 0.114));
  frag_color = vec4(vec3(luma), c.a);
}
)";

// Frosted glass: a disc of taps on a golden-angle spiral over the copy of what
// lies behind the panel, radius growing with _Distortion, then the tint; the
// panel keeps its rounded corners.
constexpr const char* kGrabPassBlur = R"(#version 300 es
precision highp float;
in vec2 v_uv;
in vec4 v_color;
in vec2 v_local;
in vec2 v_half;
in float v_radius;
uniform sampler2D _GrabTexture;
uniform vec4 _GrabTexture_TexelSize;
uniform float _Distortion;
uniform vec4 _Color;
out vec4 frag_color;
void main() {
  vec2 q = abs(v_local) - (v_half - vec2(v_radius));
  float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - v_radius;
  float edge = clamp(0.5 - d / max(fwidth(d), 1e-4), 0.0, 1.0);
  vec2 centre = gl_FragCoord.xy * _GrabTexture_TexelSize.xy;
  float radius = max(_Distortion, 0.0) * 6.0;
  vec3 sum = texture(_GrabTexture, centre).rgb;
  float weight = 1.0;
  for (int i = 1; i < 20; ++i) {
    float f = float(i);
    float r = sqrt(f / 19.0) * radius;
    float a = f * 2.39996;
    float w = 1.0 - 0.5 * f / 19.0;
    sum += w * texture(_GrabTexture, centre + vec2(cos(a), sin(a)) * r * _GrabTexture_TexelSize.xy).rgb;
    weight += w;
  }
  vec3 blurred = sum / weight;
  frag_color = vec4(blurred * _Color.rgb * v_color.rgb, _Color.a * v_color.a * edge);
}
)";

}  // namespace

void register_effect_shaders() {
  static const bool registered = [] {
    using engine::ShaderSource;
    engine::register_shader_source("Hidden/BWDiffuse", {ShaderSource::Stage::FullScreen, kBlackAndWhite});
    engine::register_shader_source("Hidden/GrayScale", {ShaderSource::Stage::FullScreen, kGrayScale});
    engine::register_shader_source("Brenvale/Menu/SimpleGrabPassBlur", {ShaderSource::Stage::ScreenImage, kGrabPassBlur});
    return true;
  }();
  (void)registered;
}
