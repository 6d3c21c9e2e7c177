// Ease curves for tweens: each maps progress 0..1 to eased progress, with
// ease(e, 0) == 0 and ease(e, 1) == 1 exactly. OutBack overshoots past 1 on
// the way.
#pragma once

namespace engine {

enum class Ease { Linear, OutExpo, InOutSine, OutQuad, InOutQuad, OutBack };

// Progress outside 0..1 is clamped first.
float ease(Ease curve, float t);

}  // namespace engine
