// The heads-up line that says this game no longer saves because a newer one
// (another tab, another window) took its store over. Only its graphics are
// switched on, never its object, so a scene's hash is the same with it shown.
#pragma once

#include "platform/core/component.h"

class StoreNotice : public engine::Component {
 public:
  bool shown() const { return shown_; }

 private:
  void update() override;
  bool shown_ = false;
  bool drawn_ = false;  // set at least once
};
