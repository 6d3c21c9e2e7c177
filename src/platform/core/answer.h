// The answer to a player's move, raised once by the code that judges the move
// (a level's accept and reject steps, the signing desk, the keypad keys) and
// shown by whoever listens: the scene kit's answer view turns it into sight,
// sound and vibration, hints leave when their step is taken, tests count.
// The judge says what the move was; it never says how that looks.
//
//   engine::answer(engine(), engine::Answer::accepted(note).landing(at, "+$20"));
//   engine::answer(engine(), engine::Answer::rejected(basket));
//   engine::answer(engine(), engine::Answer::ignored(arrow));  // can do nothing now
#pragma once

#include <glm/vec3.hpp>
#include <optional>
#include <string>

#include "platform/audio/cue.h"
#include "platform/core/event.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/core/service.h"

namespace engine {

class Engine;

enum class Verdict {
  Accepted,  // the move did what the player meant
  Rejected,  // the move was wrong: it is undone or refused
  Ignored,   // the tap can do nothing now (a key not yet usable, a wheel at its end)
};

struct Answer : EventArgs {
  Verdict verdict = Verdict::Accepted;
  Ref<GameObject> about;        // what the move was on; may be empty
  bool shake = true;            // a rejected or ignored `about` shakes (a rejected one flashes red too)
  std::optional<glm::vec3> at;  // an accepted move's glints burst here; none: no burst
  std::string label;            // floats up from `at` ("+$20"); empty: none
  std::optional<Cue> cue;       // heard in place of the verdict's own (correct, wrong, a soft tap)
  float volume = 1.0f;
  long long frame = 0;          // set when raised: the engine frame it was answered in

  static Answer accepted(GameObject* on = nullptr) { return make(Verdict::Accepted, on); }
  static Answer rejected(GameObject* on = nullptr) { return make(Verdict::Rejected, on); }
  static Answer ignored(GameObject* on = nullptr) { return make(Verdict::Ignored, on); }

  // An accepted move shown where it landed, with its label.
  Answer&& landing(glm::vec3 where, std::string text = {}) && {
    at = where;
    label = std::move(text);
    return std::move(*this);
  }
  Answer&& sounding(Cue c, float v = 1.0f) && {
    cue = c;
    volume = v;
    return std::move(*this);
  }
  // The judge's own scene piece shows this answer; the kit shakes nothing.
  Answer&& still() && {
    shake = false;
    return std::move(*this);
  }

 private:
  static Answer make(Verdict v, GameObject* on) {
    Answer a;
    a.verdict = v;
    if (on) a.about = on;
    return a;
  }
};

// The engine's one channel of answers; tells how many of each it carried.
class Answers : public Service {
 public:
  Event<Answer> answered;

  void raise(Engine& engine, Object* judge, Answer answer);
  int count(Verdict v) const { return counts_[static_cast<int>(v)]; }
  int total() const { return counts_[0] + counts_[1] + counts_[2]; }

  Phase phase() const override { return Phase::Never; }
  void step(Engine&, float) override {}

 private:
  int counts_[3] = {0, 0, 0};
};

// Raises `answer` on `engine`'s channel; `judge` is the component that judged it.
void answer(Engine& engine, Answer answer, Object* judge = nullptr);

const char* verdict_name(Verdict v);

}  // namespace engine
