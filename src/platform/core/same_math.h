// Sine, cosine, powers and the other float functions that give the same
// float on every build. The float functions of the C libraries (glibc
// natively, the web's own) may differ in the last bit; their double ones are
// both within an ulp of the true value, so rounding a double result to float
// almost never tells them apart. Used where a result becomes part of the
// game's state (poses, eased motion, the camera's rays, the UI's scale), so a
// recording made in the browser replays natively to the same scene.
#pragma once

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {

// Each goes through the double function and rounds once.
inline float same_sin(float x) { return static_cast<float>(std::sin(double{x})); }
inline float same_cos(float x) { return static_cast<float>(std::cos(double{x})); }
inline float same_tan(float x) { return static_cast<float>(std::tan(double{x})); }
inline float same_acos(float x) { return static_cast<float>(std::acos(double{x})); }
inline float same_atan(float x) { return static_cast<float>(std::atan(double{x})); }
inline float same_atan2(float y, float x) { return static_cast<float>(std::atan2(double{y}, double{x})); }
inline float same_exp2(float x) { return static_cast<float>(std::exp2(double{x})); }
inline float same_log2(float x) { return static_cast<float>(std::log2(double{x})); }
inline float same_pow(float x, float y) { return static_cast<float>(std::pow(double{x}, double{y})); }

// glm::angleAxis (a turn of `radians` about a unit axis) with the sine and
// cosine above.
inline glm::quat same_angle_axis(float radians, const glm::vec3& axis) {
  const float half = radians * 0.5f;
  return glm::quat(same_cos(half), axis * same_sin(half));
}

// glm::slerp (the short way round), with the functions above.
inline glm::quat same_slerp(const glm::quat& x, const glm::quat& y, float a) {
  glm::quat z = y;
  float cos_theta = glm::dot(x, y);
  if (cos_theta < 0.0f) {
    z = -y;
    cos_theta = -cos_theta;
  }
  // Nearly the same turn: sin(angle) would be near 0, so a straight mix.
  if (cos_theta > 1.0f - glm::epsilon<float>()) {
    return glm::quat(glm::mix(x.w, z.w, a), glm::mix(x.x, z.x, a), glm::mix(x.y, z.y, a), glm::mix(x.z, z.z, a));
  }
  const float angle = same_acos(cos_theta);
  return (same_sin((1.0f - a) * angle) * x + same_sin(a * angle) * z) / same_sin(angle);
}

}  // namespace engine
