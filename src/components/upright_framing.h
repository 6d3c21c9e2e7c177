// How wide a camera's view is held on a screen narrower than landscape (a
// phone held upright), by what the level is at: each stage holds while its
// test does and names the screen shape (width / height) the view is framed
// for meanwhile; with none holding, the resting shape. The
// camera's design_aspect eases to the new shape in `seconds`. A screen at
// least as wide as the shape sees no change, so landscape stays as it is.
#pragma once

#include <functional>
#include <vector>

#include "platform/core/component.h"

class UprightFraming : public engine::Component {
 public:
  struct Stage {
    std::function<bool()> holds;
    float design_aspect = 0.0f;
  };
  float resting_aspect = 16.0f / 9.0f;
  std::vector<Stage> stages;  // the first that holds wins
  float seconds = 0.5f;

  // The shape the view is framed for now, eased or not.
  float wanted_aspect() const;

  std::string type_name() const override { return "UprightFraming"; }

 protected:
  void start() override;
  void update() override;

 private:
  float from_ = 0.0f, to_ = 0.0f, elapsed_ = 0.0f;
};
