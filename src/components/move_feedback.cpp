/*
 * Counts the player's moves and answers them with sounds and effects. A dropped object is given a
 * LandingWatch, which follows its body, calls thud() once it has landed and then removes itself.
 */
#include "components/move_feedback.h"

#include <cmath>

#include "platform/core/answer.h"
#include "platform/core/engine.h"
#include "platform/physics/rigidbody.h"

void MoveFeedback::picked(engine::GameObject& object) {
  // An object back in the hand must not thud for its earlier drop.
  if (auto* watch = object.get<LandingWatch>()) engine().destroy(*watch);
  engine().audio().play(engine::Cue::Pick);
}

void MoveFeedback::correct(glm::vec3 at, const std::string& label) {
  ++corrects_;
  engine::answer(engine(), engine::Answer::accepted().landing(at, label), this);
}

void MoveFeedback::wrong(engine::GameObject& object) {
  ++wrongs_;
  engine::answer(engine(), engine::Answer::rejected(&object), this);
}

void MoveFeedback::thud(glm::vec3 at) {
  ++thuds_;
  engine().audio().play(engine::Cue::Drop, 0.7f);
  if (show_thud) show_thud(at);
}

void MoveFeedback::thud_on_landing(engine::GameObject& object) {
  LandingWatch* watch = object.get<LandingWatch>();
  // Reusing a watch keeps one drop from thudding twice.
  if (!watch) watch = &object.add<LandingWatch>();
  watch->feedback = this;
}

void LandingWatch::update() {
  age_ += engine().delta_time();
  const engine::Rigidbody* body = game_object().get<engine::Rigidbody>();
  MoveFeedback* to = feedback.get();
  if (!body || !to || age_ > kGiveUp) {
    engine().destroy(*this);
    return;
  }
  if (body->is_kinematic) return;
  // Remembered because a body just let go is also nearly still; without a fall first, it would
  // count as landed at once.
  if (body->velocity.y < kFalling) fell_ = true;
  if (fell_ && (std::abs(body->velocity.y) < kAtRest || body->is_sleeping())) {
    to->thud(transform().position());
    engine().destroy(*this);
  }
}
