// Shows a picture as a player with a common colour-vision deficiency sees
// it: `colour_vision IN.png OUT_PREFIX` writes OUT_PREFIX-deutan.png and
// OUT_PREFIX-protan.png, the picture through a simulation of full
// deuteranopia and protanopia (the matrices of Machado, Oliveira and
// Fernandes, 2009, applied to linear RGB). For checking that what a player
// must tell apart differs in more than hue: a label, a value or a shape.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image.h>
#include <stb_image_write.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using Matrix = float[3][3];
constexpr Matrix kDeutan = {{0.367322f, 0.860646f, -0.227968f},
                            {0.280085f, 0.672501f, 0.047413f},
                            {-0.011820f, 0.042940f, 0.968881f}};
constexpr Matrix kProtan = {{0.152286f, 1.052583f, -0.204868f},
                            {0.114503f, 0.786281f, 0.099216f},
                            {-0.003882f, -0.048116f, 1.051998f}};

float to_linear(unsigned char c) {
  const float v = static_cast<float>(c) / 255.0f;
  return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
}

unsigned char to_srgb(float v) {
  v = v < 0.0f ? 0.0f : v > 1.0f ? 1.0f : v;
  const float s = v <= 0.0031308f ? v * 12.92f : 1.055f * std::pow(v, 1.0f / 2.4f) - 0.055f;
  return static_cast<unsigned char>(std::lround(s * 255.0f));
}

std::vector<unsigned char> simulate(const unsigned char* rgba, int pixels, const Matrix& m) {
  std::vector<unsigned char> out(static_cast<size_t>(pixels) * 4);
  for (int i = 0; i < pixels; ++i) {
    const unsigned char* p = rgba + static_cast<size_t>(i) * 4;
    const float lin[3] = {to_linear(p[0]), to_linear(p[1]), to_linear(p[2])};
    for (int c = 0; c < 3; ++c) {
      out[static_cast<size_t>(i) * 4 + static_cast<size_t>(c)] =
          to_srgb(m[c][0] * lin[0] + m[c][1] * lin[1] + m[c][2] * lin[2]);
    }
    out[static_cast<size_t>(i) * 4 + 3] = p[3];
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: colour_vision IN.png OUT_PREFIX\n");
    return 2;
  }
  int w = 0, h = 0, channels = 0;
  unsigned char* rgba = stbi_load(argv[1], &w, &h, &channels, 4);
  if (!rgba) {
    std::fprintf(stderr, "colour_vision: cannot read %s: %s\n", argv[1], stbi_failure_reason());
    return 1;
  }
  int status = 0;
  for (const auto& [name, matrix] : {std::pair{"deutan", &kDeutan}, std::pair{"protan", &kProtan}}) {
    const std::vector<unsigned char> seen = simulate(rgba, w * h, *matrix);
    const std::string out = std::string(argv[2]) + "-" + name + ".png";
    if (!stbi_write_png(out.c_str(), w, h, 4, seen.data(), w * 4)) {
      std::fprintf(stderr, "colour_vision: cannot write %s\n", out.c_str());
      status = 1;
    }
  }
  stbi_image_free(rgba);
  return status;
}
