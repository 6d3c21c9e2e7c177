/*
 * Follows one contact at a time: down() claims followed_, move() and up() act only for that
 * contact, and up() or cancel() frees it.
 */
#include "platform/input/pointer_router.h"

namespace engine {

void PointerRouter::down(int contact, glm::vec2 at) {
  if (followed_) return;
  followed_ = contact;
  last_ = at * scale_;
  pointer_.push_down(last_);
  ++counts_.downs;
}

void PointerRouter::move(int contact, glm::vec2 at) {
  if (followed_ != contact) return;
  last_ = at * scale_;
  pointer_.push_move(last_);
  ++counts_.moves;
}

void PointerRouter::up(int contact, glm::vec2 at) {
  if (followed_ != contact) return;
  followed_.reset();
  last_ = at * scale_;
  pointer_.push_up(last_);
  ++counts_.ups;
}

void PointerRouter::cancel(int contact) {
  if (followed_ != contact) return;
  followed_.reset();
  // No position comes with a cancel; last_ is already scaled, so it goes out as it is.
  pointer_.push_up(last_);
  ++counts_.ups;
}

void PointerRouter::hover(glm::vec2 at) {
  if (followed_) return;
  last_ = at * scale_;
  pointer_.push_move(last_);
  ++counts_.moves;
}

}  // namespace engine
