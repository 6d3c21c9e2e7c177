// The kit's feedback pictures for a level's moves (components/move_feedback.h
// holds the level's side and the sounds):
//   correct: a burst of golden glints and the label (the note's value) floating
//            up from where the move landed, on a light tag that faces the camera;
//   wrong:   the object shakes its head once it has come to rest, and flashes red;
//   thud:    a small puff of dust where something was put down.
// One MoveFeedback per scene; levels reach it through a field the scene fills.
//
// The answer view shows every answer a level raises (platform/core/answer.h):
//   accepted: the chime (or the answer's own cue), glints and its label where
//             it landed, when it says where;
//   rejected: the buzz, and what the move was on shakes its head and flashes red;
//   ignored:  a soft tap, and what was tapped shakes a little.
// Pick, correct and wrong cues also vibrate (the cue table says so).
#pragma once

#include <glm/glm.hpp>
#include <string>

#include "components/move_feedback.h"
#include "platform/core/answer.h"
#include "platform/core/engine.h"

namespace scenes::kit {

// How the pictures move: a label rises this far over its life; a shake turns
// this many degrees either way; the flash is this red at its height.
inline constexpr float kFloatRise = 1.1f;
inline constexpr float kFloatSeconds = 1.1f;
inline constexpr float kShakeDegrees = 12.0f;
inline constexpr float kNudgeDegrees = 5.0f;  // an ignored tap's smaller shake
inline constexpr float kIgnoredVolume = 0.5f;
inline constexpr float kShakeSeconds = 0.45f;
inline constexpr float kFlashSeconds = 0.6f;
inline const glm::vec4 kFlashRed{0.93f, 0.16f, 0.16f, 1.0f};

// Shows the engine's answers, for as long as its object lives.
class AnswerView : public engine::Component {
 public:
  void listen();
  std::string type_name() const override { return "AnswerView"; }

 private:
  void show(const engine::Answer& answer);
  engine::Connection connection_;
};

// The scene's one "AnswerView", made on first call; later calls return it.
AnswerView& answer_view(engine::Engine& e);

// Shows `note` for `seconds` after every answer of `verdict` (a "Look again"
// card), then hides it.
void note_on_answer(engine::GameObject& note, engine::Verdict verdict, float seconds);

// Creates the scene's "MoveFeedback" object (and the answer view it answers through).
MoveFeedback& move_feedback(engine::Engine& e);

// The pictures one by one, for a level that shows them without a move.
engine::GameObject& correct_burst(engine::Engine& e, glm::vec3 at);
engine::GameObject& floating_label(engine::Engine& e, glm::vec3 at, const std::string& text);
void shake_and_flash(engine::GameObject& object);
void shake(engine::GameObject& object, float degrees = kShakeDegrees);
bool shaking(const engine::GameObject& object);
engine::GameObject& dust_puff(engine::Engine& e, glm::vec3 at);

}  // namespace scenes::kit
