// Sine, cosine and powers that give the same float on every build. The float
// functions of the C libraries (glibc natively, the web's own) may differ in
// the last bit; their double ones are both within an ulp of the true value,
// so rounding a double result to float almost never tells them apart. Used
// where a result becomes part of the game's state (poses, eased motion), so
// a recording made in the browser replays natively to the same scene.
#pragma once

#include <cmath>

namespace engine {

inline float same_sin(float x) { return static_cast<float>(std::sin(static_cast<double>(x))); }
inline float same_cos(float x) { return static_cast<float>(std::cos(static_cast<double>(x))); }
inline float same_pow(float x, float y) {
  return static_cast<float>(std::pow(static_cast<double>(x), static_cast<double>(y)));
}

}  // namespace engine
