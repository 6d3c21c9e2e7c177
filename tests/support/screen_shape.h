// Shapes on the screen for the level tests: whether a point lies inside a
// polygon (a paper's or a panel's four corners as the camera shows them).
#pragma once

#include <glm/glm.hpp>
#include <vector>

namespace testing_support {

// Even-odd rule: a point on no edge is inside when a ray from it crosses
// the outline an odd number of times.
inline bool inside(const std::vector<glm::vec2>& polygon, glm::vec2 p) {
  bool in = false;
  for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
    const glm::vec2 a = polygon[i], b = polygon[j];
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
  }
  return in;
}

}  // namespace testing_support
