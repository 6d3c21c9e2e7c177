/*
 * Turns a tween's linear progress into eased progress, pinning both ends before a closed formula
 * per curve is evaluated.
 */
#include "platform/tween/ease.h"

#include <cmath>
#include <numbers>

#include "platform/core/same_math.h"

namespace engine {

float ease(Ease curve, float t) {
  // The ends are pinned so that a finished tween lands exactly on its target.
  if (t <= 0.0f) return 0.0f;
  if (t >= 1.0f) return 1.0f;
  switch (curve) {
    case Ease::Linear:
      return t;
    case Ease::OutExpo:
      // Just short of t = 1 this reaches only 1 - 2^-10, about 0.999; the pinned end supplies the
      // last step.
      return 1.0f - same_pow(2.0f, -10.0f * t);
    case Ease::InOutSine:
      return 0.5f - 0.5f * same_cos(std::numbers::pi_v<float> * t);
    case Ease::OutQuad:
      return 1.0f - (1.0f - t) * (1.0f - t);
    case Ease::InOutQuad: {
      if (t < 0.5f) return 2.0f * t * t;
      const float u = 2.0f - 2.0f * t;
      return 1.0f - u * u / 2.0f;
    }
    case Ease::OutBack: {
      constexpr float c1 = 1.70158f;
      constexpr float c3 = c1 + 1.0f;
      const float u = t - 1.0f;
      // At t = 0.5, u is -0.5 and the result is 1 - 0.338 + 0.425, about 1.088: already past the
      // target.
      return 1.0f + c3 * u * u * u + c1 * u * u;
    }
  }
  return t;
}

}  // namespace engine
