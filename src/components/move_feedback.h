// What a level tells the player about each move, in one place: the level
// calls picked / correct / wrong / thud (or thud_on_landing for something it
// let go), the sound and the vibration play here, and the scene wires what
// the player sees (kit::move_feedback in scenes/feedback.h: a burst and a
// floating value, a shake and a red flash, a puff of dust). Level logic stays
// free of scene building; a level without one simply gives no feedback.
#pragma once

#include <functional>
#include <glm/vec3.hpp>
#include <string>

#include "platform/core/component.h"
#include "platform/core/game_object.h"

class MoveFeedback : public engine::Component {
 public:
  // The pictures, set by the scene; any may be empty.
  std::function<void(glm::vec3 at, const std::string& label)> show_correct;
  std::function<void(engine::GameObject& object)> show_wrong;
  std::function<void(glm::vec3 at)> show_thud;

  // Lifted by the finger: the pick sound and a short buzz; a landing still
  // awaited for it is forgotten.
  void picked(engine::GameObject& object);
  // A right move at a world point: the chime, the burst, `label` floating up ("+$20").
  void correct(glm::vec3 at, const std::string& label);
  // A wrong move: the buzz, and the object shakes and flashes red.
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
