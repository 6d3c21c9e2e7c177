// A control's tap after its operation: heard when the operation answers
// nothing, kept quiet when it answered the press (the answer is what the
// player hears), and heard again on a later press that is not answered.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "components/sound_controls.h"
#include "platform/audio/audio.h"
#include "platform/audio/audio_device.h"
#include "platform/core/answer.h"
#include "platform/core/engine.h"
#include "platform/ui/graphic.h"

namespace {

// Judges a press when told to, as a level's verdict would.
class Judge : public engine::Component {
 public:
  bool answers = false;
  Judge() {
    bind("Press", [this] {
      if (answers) engine::answer(engine(), engine::Answer::accepted(&game_object()), this);
    });
  }
};

TEST(CueSound, AControlsTapIsHeardOnlyWhenItsOperationLeftThePressUnanswered) {
  engine::Engine e;
  engine::GameObject& level = e.create("Level");
  Judge& judge = level.add<Judge>();
  const auto control = [&](const std::string& name, bool unless_answered) -> engine::Button& {
    engine::GameObject& o = e.create(name);
    o.add<CueSound>().unless_answered = unless_answered;
    return o.add<engine::Button>().bind_click(level, "Press").bind_click(o, "PlayCue");
  };
  engine::Button& kit = control("Kit", true);
  engine::Button& plain = control("Plain", false);
  e.step(1.0f / 60.0f);
  const struct {
    engine::Button* button;
    bool answered;
    size_t taps;
  } cases[] = {{&kit, false, 1}, {&kit, true, 0}, {&kit, false, 1}, {&plain, true, 1}};
  int row = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(row++);
    e.step(0.5f);  // past the cue's retrigger guard
    e.audio().headless()->clear();
    judge.answers = c.answered;
    c.button->click();
    const std::vector<engine::Cue> heard = e.audio().headless()->cues();
    EXPECT_EQ(heard, std::vector<engine::Cue>(c.taps, engine::Cue::Tap));
  }
}

}  // namespace
