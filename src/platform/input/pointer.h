// The single pointer the game sees: one finger or the mouse. A backend (SDL,
// the browser) or a test/driver pushes raw down/move/up events; once per frame
// sample() turns them into this frame's state. At most one press and one
// release are taken per frame, so a tap whose down and up arrive in the same
// frame is seen as a press on one frame and a release on the next, never lost.
// Screen coordinates are pixels with the origin at the top left.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <glm/vec2.hpp>
#include <memory>
#include <utility>
#include <vector>

#include "platform/base/observers.h"

namespace engine {

class Pointer {
 public:
  enum class Phase { Down, Move, Up };
  struct RawEvent {
    Phase phase;
    glm::vec2 position;
  };

  // Backend / injection side.
  void push(Phase phase, glm::vec2 position) {
    queue_.push_back({phase, position});
    observers_.tell(phase, position);
  }
  void push_down(glm::vec2 p) { push(Phase::Down, p); }
  void push_move(glm::vec2 p) { push(Phase::Move, p); }
  void push_up(glm::vec2 p) { push(Phase::Up, p); }

  // Called once at the start of every frame.
  void sample();

  // Game side: this frame's state.
  bool pressed() const { return pressed_; }    // went down this frame
  bool held() const { return held_; }          // is down now
  bool released() const { return released_; }  // went up this frame
  glm::vec2 position() const { return position_; }
  // A mouse over the screen with no button down: it moved since the last
  // press or release. A finger never hovers (it moves only while down).
  bool hovering() const { return hovering_; }
  glm::vec2 previous_position() const { return previous_position_; }
  // Every position the pointer passed this frame, in order, ending at position()
  // (the first entry is last frame's position while held). Strokes use it.
  const std::vector<glm::vec2>& path() const { return path_; }
  bool has_pending() const { return !queue_.empty(); }
  // Sees every pushed event as it comes (a recording of the run) while the
  // returned connection lives.
  [[nodiscard]] Connection observe(Observers<Phase, glm::vec2>::Observer observer) {
    return observers_.observe(std::move(observer));
  }
  void reset();

 private:
  std::deque<RawEvent> queue_;
  Observers<Phase, glm::vec2> observers_;
  std::vector<glm::vec2> path_;
  glm::vec2 position_{0.0f};
  glm::vec2 previous_position_{0.0f};
  bool pressed_ = false;
  bool held_ = false;
  bool released_ = false;
  bool hovering_ = false;
};

}  // namespace engine
