#include "platform/input/pointer.h"

#include <algorithm>

namespace engine {

void Pointer::sample() {
  pressed_ = false;
  released_ = false;
  previous_position_ = position_;
  path_.clear();
  if (held_) path_.push_back(position_);

  bool took_press = false;
  bool took_release = false;
  while (!queue_.empty()) {
    const RawEvent e = queue_.front();
    if (e.phase == Phase::Down) {
      // A second press in one frame waits for the next frame.
      if (took_press || took_release || held_) {
        if (held_ && !took_press && !took_release) {
          // A down while already held (a lost up): treat as a move.
          queue_.pop_front();
          position_ = e.position;
          path_.push_back(position_);
          continue;
        }
        break;
      }
      queue_.pop_front();
      took_press = true;
      pressed_ = true;
      held_ = true;
      hovering_ = false;
      position_ = e.position;
      path_.clear();
      path_.push_back(position_);
    } else if (e.phase == Phase::Move) {
      if (took_release) break;
      queue_.pop_front();
      position_ = e.position;
      if (held_) path_.push_back(position_);
      else hovering_ = true;
    } else {
      if (took_release) break;
      if (!held_) {  // an up without a down: drop it
        queue_.pop_front();
        continue;
      }
      // A press and its release in the same frame: the release waits a frame.
      if (took_press) break;
      queue_.pop_front();
      took_release = true;
      released_ = true;
      held_ = false;
      hovering_ = false;
      position_ = e.position;
      path_.push_back(position_);
    }
  }
}

void Pointer::reset() {
  queue_.clear();
  path_.clear();
  pressed_ = held_ = released_ = hovering_ = false;
}

}  // namespace engine
