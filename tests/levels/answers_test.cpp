// Every move is answered once, by the code that judges it, and what shows
// follows the answer: a failure never shows after a success.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/bots/bots.h"
#include "app/level_table.h"
#include "components/signature_hint.h"
#include "platform/core/answer.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_input.h"
#include "scenes/drive_thru_scene.h"
#include "scenes/money_collector_scene.h"
#include "scenes/sign_contract_scene.h"
#include "scenes/sms_hack_scene.h"
#include "support/bot_runner.h"
#include "support/level_fixture.h"

namespace {

using engine::Verdict;

// Records the answers the engine carries, frame by frame.
class Answers : public testing_support::LevelTest {
 protected:
  struct Heard {
    long long frame;
    Verdict verdict;
    std::string about;
  };

  void listen() {
    connection_ = game.service<engine::Answers>().answered.subscribe([this](engine::Object*, const engine::Answer& a) {
      heard.push_back({a.frame, a.verdict, a.about ? a.about->name : ""});
      if (a.about) last_verdict[a.about->name] = a.verdict;
    });
  }

  // A signing area shows a failure ("Try again", the red line) only while
  // the last answer about its canvas was a rejection.
  void expect_no_failure_after_a_success(const std::string& when) {
    for (Tollbrook::SignatureHint* hint : game.find_all<Tollbrook::SignatureHint>()) {
      if (!hint->game_object().active_in_hierarchy() || !hint->flashing()) continue;
      const engine::DrawingCanvas* canvas = hint->canvas.get();
      ASSERT_NE(canvas, nullptr);
      auto last = last_verdict.find(canvas->game_object().name);
      ASSERT_TRUE(last != last_verdict.end() && last->second == Verdict::Rejected)
          << when << ": the signing area shows a failure after a success, frame " << game.frame();
      ++failures_seen;
    }
  }

  std::vector<Heard> heard;
  std::map<std::string, Verdict> last_verdict;
  int failures_seen = 0;

 private:
  engine::Connection connection_;
};

struct SigningLevel {
  std::string_view scene;
  bankday::BotTask (*bot)(bankday::BotContext&);
  int signatures;
};

class AnswersWhenSigning : public Answers, public ::testing::WithParamInterface<SigningLevel> {};

// The drive-through's three checks and the contracts arrive clean after each
// accepted signature.
TEST_P(AnswersWhenSigning, EverySignatureIsAcceptedOnceAndNoCheckArrivesShowingAFailure) {
  ASSERT_TRUE(game.load_scene_now(GetParam().scene));
  listen();
  const std::string stuck = testing_support::run_bot(game, GetParam().bot, 60 * 120, [&] {
    expect_no_failure_after_a_success(std::string(GetParam().scene));
  });
  ASSERT_EQ(stuck, "");
  int accepted = 0;
  for (const Heard& h : heard) accepted += h.verdict == Verdict::Accepted && h.about == "drawable";
  EXPECT_EQ(accepted, GetParam().signatures);
  EXPECT_EQ(failures_seen, 0) << "the bot signs right first time";
}

INSTANTIATE_TEST_SUITE_P(Levels, AnswersWhenSigning,
                         ::testing::Values(SigningLevel{scenes::kDriveThruScene, bankday::play_drive_thru, 3},
                                           SigningLevel{scenes::kSignContractScene, bankday::play_sign_contract, 2}),
                         [](const auto& param_info) { return std::string(param_info.param.scene); });

// ---------------------------------------------------------------- every press, by each level's bot

// The operations of the kit's controls (start, next, continue, restart,
// sound, full screen): a press on one is a control, not a move of the level.
bool is_control(const engine::Button& button) {
  for (const auto& binding : button.on_click) {
    if (binding.operation == "Pass" || binding.operation == "CollectorUI_OnClick") return false;  // the level's moves
  }
  return !button.on_click.empty();
}

bool press_on_control(engine::Engine& game) {
  for (engine::GameObject* o : engine::ui_elements_at(game, game.pointer().position())) {
    for (engine::Transform* t = &o->transform(); t; t = t->parent()) {
      if (const auto* button = t->game_object().get<engine::Button>()) return is_control(*button);
    }
  }
  return false;
}

class EveryPress : public Answers, public ::testing::WithParamInterface<size_t> {};

// Every press of a bot is answered exactly once: a tap, a drag, a slide
// through the pattern's dots, a stroke of the vacuum over the table.
TEST_P(EveryPress, OfEachLevelsBotIsAnsweredOnceAndNoFailureShowsAfterASuccess) {
  const bankday::SceneEntry& row = bankday::build_list_table()[GetParam()];
  ASSERT_TRUE(game.load_scene_now(row.name));
  listen();
  std::vector<long long> presses;
  const std::string stuck = testing_support::run_bot(game, bankday::bot_for(row.name), 60 * 240, [&] {
    if (game.pointer().pressed() && !press_on_control(game)) presses.push_back(game.frame());
    expect_no_failure_after_a_success(std::string(row.name));
  });
  ASSERT_EQ(stuck, "") << row.name;
  ASSERT_FALSE(presses.empty());
  for (size_t i = 0; i < presses.size(); ++i) {
    const long long from = presses[i], to = i + 1 < presses.size() ? presses[i + 1] : game.frame() + 1;
    std::string got;
    int n = 0;
    for (const Heard& h : heard) {
      if (h.frame >= from && h.frame < to) {
        ++n;
        got += std::string(engine::verdict_name(h.verdict)) + " '" + h.about + "' ";
      }
    }
    EXPECT_EQ(n, 1) << row.name << ": press " << i << " at frame " << from << ": " << got;
  }
  for (const Heard& h : heard) {
    EXPECT_GE(h.frame, presses.front()) << row.name << ": an answer before any move: " << h.about;
    EXPECT_NE(h.verdict, Verdict::Rejected) << row.name << ": the bot plays right: " << h.about;
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, EveryPress, ::testing::Range<size_t>(1, bankday::build_list_table().size()),
                         [](const auto& param_info) { return std::string(bankday::build_list_table()[param_info.param].name); });

}  // namespace
