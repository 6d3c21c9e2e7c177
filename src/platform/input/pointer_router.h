// Chooses the one pointer the game follows among a device's contacts (fingers,
// mouse, pen) and forwards its events to a Pointer in screen pixels. The first
// contact to go down is followed until it lifts or is cancelled; other
// contacts meanwhile are ignored, so a second finger never moves the pointer.
#pragma once

#include <glm/vec2.hpp>
#include <optional>

#include "platform/input/pointer.h"

namespace engine {

class PointerRouter {
 public:
  explicit PointerRouter(Pointer& pointer) : pointer_(pointer) {}

  // Device coordinates times scale give screen pixels (CSS pixels times the
  // device pixel ratio in the browser).
  void set_scale(glm::vec2 scale) { scale_ = scale; }

  void down(int contact, glm::vec2 at);
  void move(int contact, glm::vec2 at);
  void up(int contact, glm::vec2 at);
  // The system took the contact (a gesture, a lost window): a release where it was last seen.
  void cancel(int contact);
  // A mouse moving with no button down: moves the pointer while nothing is followed.
  void hover(glm::vec2 at);

  bool following() const { return followed_.has_value(); }

  // What reached the pointer so far (diagnostics and tests).
  struct Counts {
    long long downs = 0;
    long long moves = 0;
    long long ups = 0;
  };
  const Counts& forwarded() const { return counts_; }

 private:
  Pointer& pointer_;
  glm::vec2 scale_{1.0f};
  glm::vec2 last_{0.0f};
  std::optional<int> followed_;
  Counts counts_;
};

}  // namespace engine
