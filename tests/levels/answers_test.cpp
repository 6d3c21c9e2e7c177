// Every move is answered once, by the code that judges it, and what shows
// follows the answer: a failure never shows after a success.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/bots/bots.h"
#include "app/level_table.h"
#include "components/signature_hint.h"
#include "platform/core/answer.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_input.h"
#include "levels/cash/money_sorting.h"
#include "levels/security/bank_robbery.h"
#include "scenes/atm_scene.h"
#include "scenes/bank_account_scene.h"
#include "scenes/bank_lock_scene.h"
#include "scenes/bank_robbery_scene.h"
#include "scenes/bank_verify_scene.h"
#include "scenes/drive_thru_scene.h"
#include "scenes/money_counter_scene.h"
#include "scenes/money_sorting_scene.h"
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

// ---------------------------------------------------------------- wrong and idle moves, level by level

using bankday::BotContext;
using bankday::BotTask;
using Path = std::function<std::vector<glm::vec2>(BotContext&)>;  // where a finger goes; empty: not yet

// A tap on what `name` shows, once it is on the screen.
Path on(std::string name) {
  return [name](BotContext& ctx) -> std::vector<glm::vec2> {
    const engine::GameObject* o = ctx.find_visible(name);
    const auto at = o ? ctx.screen_of(*o) : std::nullopt;
    return at ? std::vector<glm::vec2>{*at} : std::vector<glm::vec2>{};
  };
}

// A slide from one screen point to another in short steps.
std::vector<glm::vec2> slide(glm::vec2 from, glm::vec2 to) {
  std::vector<glm::vec2> out;
  for (int i = 0; i <= 16; ++i) out.push_back(glm::mix(from, to, static_cast<float>(i) / 16.0f));
  return out;
}

Path slide(std::string from, std::string to) {
  return [from, to](BotContext& ctx) -> std::vector<glm::vec2> {
    const auto a = on(from)(ctx), b = on(to)(ctx);
    return a.empty() || b.empty() ? std::vector<glm::vec2>{} : slide(a.front(), b.front());
  };
}

// A stroke over the first fifth of the signature line: it misses most dots.
std::vector<glm::vec2> short_stroke(BotContext& ctx) {
  const std::vector<glm::vec2> line = bankday::signature_stroke(ctx, 10);
  return line.empty() ? line : slide(line.front(), glm::mix(line.front(), line.back(), 0.2f));
}

// A note carried onto a tray of another colour.
std::vector<glm::vec2> note_to_another_tray(BotContext& ctx) {
  const auto notes = ctx.visible_matching("Note*");
  if (notes.empty()) return {};
  const SortItem* note = notes.front()->get<SortItem>();
  for (engine::GameObject* tray : ctx.visible_matching("Tray*")) {
    if (!note || tray->name.find(note->currentType) != std::string::npos) continue;
    return slide(*ctx.screen_of(*notes.front()), *ctx.screen_of(*tray));
  }
  return {};
}

// The level's first key of the code, plus one: off the code.
std::vector<glm::vec2> key_off_the_code(BotContext& ctx) {
  const std::string code = ctx.text_of("lastVerification");
  if (code.size() != 5) return {};
  return on(std::string("Key") + (code[0] == '9' ? '1' : static_cast<char>(code[0] + 1)))(ctx);
}

// The verdict the papers do not call for.
std::vector<glm::vec2> wrong_verdict(BotContext& ctx) {
  if (ctx.text_of("PassportName").empty()) return {};
  const bool same = ctx.text_of("PassportName") == ctx.text_of("InvoiceName");
  return on(same ? "VerifyInorrectRedButton" : "VerifyCorrectGreenButton")(ctx);
}

// A basket of the money counter (under its number).
std::vector<glm::vec2> a_basket(BotContext& ctx) {
  const auto labels = ctx.visible_matching("roundValue*");
  const engine::Transform* holder = labels.empty() ? nullptr : labels.front()->transform().parent();
  const auto at = holder ? ctx.screen_of(holder->game_object()) : std::nullopt;
  return at ? std::vector<glm::vec2>{*at} : std::vector<glm::vec2>{};
}

// A tap on a vault wheel's drum, on its upper or lower half.
Path on_drum(int wheel, bool upper) {
  return [wheel, upper](BotContext& ctx) -> std::vector<glm::vec2> {
    const auto axle = on("gearDigits[" + std::to_string(wheel) + "]")(ctx);
    const auto arrow = on(std::string(upper ? "UpArrow[" : "DownArrow[") + std::to_string(wheel) + "]")(ctx);
    if (axle.empty() || arrow.empty()) return {};
    return {glm::mix(axle.front(), arrow.front(), 0.4f)};  // inside the rim
  };
}

// An alarm button while it is dark.
std::vector<glm::vec2> dark_alarm(BotContext& ctx) {
  engine::GameObject* button = ctx.find_visible("SOS_Buttons[0]");
  if (!button || button->get<DynamicButton>()->activated) return {};
  return on("SOS_Buttons[0]")(ctx);
}

struct WrongMoves {
  std::string_view scene;
  std::vector<std::string> start;  // the controls that start play, tapped in turn
  double settle = 0.0;             // seconds for play to begin after them
  std::vector<Path> moves;         // the wrong and idle moves, one press each
  std::vector<Verdict> answers;    // one a press, in order
};

const WrongMoves* playing = nullptr;

// Starts the level, then makes the row's moves, each once it can be made.
BotTask make_moves(BotContext& ctx) {
  for (const std::string& control : playing->start) co_await ctx.tap_when_visible(control, control);
  co_await ctx.seconds(playing->settle, "play to begin");
  for (const Path& move : playing->moves) {
    std::vector<glm::vec2> path;
    co_await ctx.until([&] { return !(path = move(ctx)).empty(); }, "a move to be possible");
    co_await ctx.press(path.front());
    for (size_t i = 1; i < path.size(); ++i) co_await ctx.move(path[i]);
    co_await ctx.release(path.back());
    co_await ctx.frames(40, "the move to be answered");
  }
}

class WrongAndIdle : public Answers, public ::testing::WithParamInterface<WrongMoves> {};

TEST_P(WrongAndIdle, EachPressIsAnsweredOnceWithItsVerdict) {
  const WrongMoves& row = GetParam();
  ASSERT_TRUE(game.load_scene_now(row.scene));
  listen();
  playing = &row;
  std::vector<long long> presses;
  const std::string stuck = testing_support::run_bot(game, make_moves, 60 * 60, [&] {
    if (game.pointer().pressed() && !press_on_control(game)) presses.push_back(game.frame());
    expect_no_failure_after_a_success(std::string(row.scene));
  });
  ASSERT_EQ(stuck, "") << row.scene;
  std::vector<Verdict> got;
  for (size_t i = 0; i < presses.size(); ++i) {
    const long long from = presses[i], to = i + 1 < presses.size() ? presses[i + 1] : game.frame() + 1;
    int n = 0;
    for (const Heard& h : heard) {
      if (h.frame < from || h.frame >= to) continue;
      ++n;
      got.push_back(h.verdict);
    }
    EXPECT_EQ(n, 1) << row.scene << ": press " << i << " at frame " << from;
  }
  std::string said;
  for (Verdict v : got) said += std::string(engine::verdict_name(v)) + " ";
  EXPECT_EQ(got, row.answers) << row.scene << ": " << said;
}

const Verdict kYes = Verdict::Accepted, kNo = Verdict::Rejected, kIdle = Verdict::Ignored;

INSTANTIATE_TEST_SUITE_P(
    Levels, WrongAndIdle,
    ::testing::Values(
        WrongMoves{scenes::kMoneySortingScene, {"InitGame"}, 1.5, {note_to_another_tray}, {kNo}},
        WrongMoves{scenes::kAtmScene, {"BeginATM"}, 4.0, {on("Enter_keyCap"), on("Glass")}, {kNo, kIdle}},  // the PIN is shown, not typed: the dark key buzzes; the screen is no touch screen
        WrongMoves{scenes::kSignContractScene, {"Begin_SignigContracts"}, 1.0, {short_stroke}, {kNo}},
        WrongMoves{scenes::kDriveThruScene, {"NewRound"}, 3.0, {on("selectableCashControllers[0]"), short_stroke},
                   {kIdle, kNo}},  // no paying before the check is signed; a stroke short of the dots
        WrongMoves{scenes::kBankVerifyScene, {"GamePlay"}, 0.0, {wrong_verdict}, {kNo}},
        WrongMoves{scenes::kMoneyCollectorScene, {"InitGame"}, 0.5,
                   {slide("StartPlateGold", "TargetPlateGold"), on("CollectorUI_OnClick:Gold"), on("CollectorUI_OnClick:Gold")},
                   {kIdle, kYes, kIdle}},  // no type chosen: nothing comes of the stroke; a type chosen, then pressed again
        WrongMoves{scenes::kMoneyCounterScene, {"BeginATM"}, 0.5, {a_basket, on("Display")},
                   {kIdle, kIdle}},  // no bundle out yet; the machine's body beside its button
        WrongMoves{scenes::kBankAccountScene, {"BeginATM", "DisplayAccountInfo"}, 0.5, {on("Enter_keyCap"), key_off_the_code},
                   {kNo, kNo}},  // Enter before the code; a digit off it
        WrongMoves{scenes::kBankLockScene, {"Begin_Unlocking"}, 1.6,
                   {on("DownArrow[0]"), on_drum(0, false), on("Door"), on_drum(0, true)},
                   {kIdle, kIdle, kNo, kYes}},  // a wheel at its stop, by arrow and drum; the locked door; the drum turned up
        WrongMoves{scenes::kBankRobberyScene, {"InitGame"}, 0.5, {dark_alarm}, {kNo}},
        WrongMoves{scenes::kSmsHackScene, {}, 0.5, {slide("Message", "Clock")}, {kIdle}}),  // over no dot
    [](const auto& param_info) { return std::string(param_info.param.scene); });

}  // namespace
