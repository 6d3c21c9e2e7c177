// What a level tells the player about the moves it carries things in: the
// level calls picked / correct / wrong / thud (or thud_on_landing for
// something it let go). correct and wrong are the move's answer (raised on
// the engine's answer channel, platform/core/answer.h, which the scene's
// answer view shows and sounds); the pick and the thud play their sounds here
// and the scene wires the thud's puff of dust (kit::move_feedback in
// scenes/feedback.h). Level logic stays free of scene building.
#pragma once

#include <glm/vec3.hpp>
#include <string>

#include "platform/base/callback.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"

class MoveFeedback : public engine::Component {
 public:
  // The thud's picture, set by the scene; may be empty.
  engine::Callback<void(glm::vec3 at)> show_thud;

  // Lifted by the finger: the pick sound and a short buzz; a landing still
  // awaited for it is forgotten.
  void picked(engine::GameObject& object);
  // A right move at a world point: accepted, shown there with `label` ("+$20").
  void correct(glm::vec3 at, const std::string& label);
  // A wrong move: rejected, about `object` (it shakes and flashes red).
  void wrong(engine::GameObject& object);
  // Something put down on a surface: a soft thud and a puff.
  void thud(glm::vec3 at);
  // Thuds once where the object comes to rest after falling (within a few
  // seconds), unless it is destroyed or picked up first.
  void thud_on_landing(engine::GameObject& object);

  int corrects() const { return corrects_; }
  int wrongs() const { return wrongs_; }
  int thuds() const { return thuds_; }

 private:
  int corrects_ = 0;
  int wrongs_ = 0;
  int thuds_ = 0;
};

// Watches a released body fall and come to rest, then thuds once (kept by
// MoveFeedback::thud_on_landing; removes itself).
class LandingWatch : public engine::Component {
 public:
  engine::Ref<MoveFeedback> feedback;
  static constexpr float kFalling = -0.5f;   // world units per second downwards: falling
  static constexpr float kAtRest = 0.05f;    // slower than this up or down: landed
  static constexpr float kGiveUp = 4.0f;     // seconds

 protected:
  void update() override;

 private:
  bool fell_ = false;
  float age_ = 0.0f;
};
