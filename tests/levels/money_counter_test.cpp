// The money counter, played through the pointer on its real scene.
#include <gtest/gtest.h>

#include <cmath>

#include "app/bots/bots.h"
#include "platform/audio/audio.h"
#include "platform/core/answer.h"
#include "levels/cash/counter_hint.h"
#include "scenes/feedback.h"
#include "levels/cash/money_counter.h"
#include "platform/anim/animator.h"
#include "platform/render/idle_motion.h"
#include "scenes/money_counter_scene.h"
#include "support/bot_runner.h"
#include "platform/render/particles.h"
#include "platform/physics/collider.h"
#include "support/level_fixture.h"
#include "support/screen_shape.h"

namespace {

class Counter : public testing_support::LevelTest {
 protected:
  void SetUp() override {
    manager = load_level<MoneyCounter_GameManager>(scenes::kMoneyCounterScene);
    ASSERT_NE(manager, nullptr);
  }
  engine::GameObject& object(const std::string& name) {
    engine::GameObject* o = game.find(name);
    EXPECT_NE(o, nullptr) << name;
    return *o;
  }
  void start_play() { tap(screen(object("BeginATM"))); }
  void press_button() { tap(screen(object("Button"))); }
  int target(int round) const {
    return round == 1 ? manager->countingRound1 : round == 2 ? manager->countingRound2 : manager->countingRound3;
  }
  // The basket whose label shows a round's amount.
  engine::GameObject& basket_of(int round) {
    return object("roundValue" + std::to_string(round)).transform().parent()->game_object();
  }
  void tap_basket(engine::GameObject& basket) { tap(screen(basket)); }
  // A press, then the run to the bundle (2.3 s).
  void run_round() {
    press_button();
    frames(static_cast<int>(std::ceil(2.35 * 60)));
  }
  std::string bundle_state() {
    engine::GameObject* b = manager->recentCollectable.get();
    return b ? b->get<engine::Animator>()->current_state() : "";
  }

  bool heard(engine::Cue cue) {
    const auto cues = game.audio().headless()->cues();
    return std::find(cues.begin(), cues.end(), cue) != cues.end();
  }

  MoneyCounter_GameManager* manager = nullptr;
};

TEST_F(Counter, LevelStartsWithTheStackHiddenAndThreeAmountsOnTheBaskets) {
  EXPECT_FALSE(manager->MoneyPacket->active_self());
  EXPECT_FLOAT_EQ(manager->MoneyPacket->transform().position().y, 1.815f);
  EXPECT_TRUE(manager->clickable);
  EXPECT_FALSE(manager->canBuzz);
  EXPECT_EQ(manager->moneyUI->text, "0");
  EXPECT_EQ(manager->dayUI->text, "DAY 1");
  for (int round = 1; round <= 3; ++round) {
    EXPECT_GE(target(round), 400);
    EXPECT_LT(target(round), 1000);
    EXPECT_EQ(text_of("roundValue" + std::to_string(round)), std::to_string(target(round)));
  }
  frames(1);
  // Each basket reads its label; each place is one basket.
  int left = 0, center = 0, right = 0;
  for (BasketSpot* b : game.find_all<BasketSpot>()) {
    EXPECT_EQ(std::to_string(b->value), b->SpotText->text);
    left += b->Left, center += b->Center, right += b->Right;
  }
  EXPECT_EQ(left + center + right, 3);
  EXPECT_EQ(left * center * right, 1);

  // Before START a press on the button does nothing.
  game.find("StartCard")->set_active(false);  // out of the way of the finger
  press_button();
  EXPECT_EQ(manager->clickIndex, 0);
}

TEST_F(Counter, StartShowsTheStackAndTheTableAndTakesTaps) {
  start_play();
  EXPECT_FALSE(manager->Play_UI->active_self());
  EXPECT_TRUE(manager->MoneyPacket->active_self());
  EXPECT_TRUE(manager->canBuzz);
  EXPECT_EQ(manager->Table->get<engine::Animator>()->current_state(), "Show");
}

TEST_F(Counter, ARoundRunsTwoSecondsShowsItsAmountSinksTheStackAndPutsOutAStampedBundle) {
  start_play();
  press_button();
  EXPECT_EQ(manager->Button->get<engine::Animator>()->current_state(), "Buzz");
  EXPECT_EQ(manager->clickIndex, 1);
  EXPECT_FALSE(manager->clickable);
  EXPECT_TRUE(heard(engine::Cue::Tap));
  frames(15);  // 0.27 s after the press frame
  EXPECT_FALSE(manager->round1);
  frames(3);  // 0.32 s
  EXPECT_TRUE(manager->round1);
  EXPECT_TRUE(manager->DragDown);
  EXPECT_EQ(manager->CounterText->text, std::to_string(target(1))) << "the display shows the amount at once";
  EXPECT_TRUE(manager->CollectingVFX->active_self());
  EXPECT_TRUE(manager->StackingVFX->active_self());

  // The stack approaches the round's height by 1.5 % of the way each frame.
  const float before = manager->MoneyPacket->transform().position().y;
  frames(10);
  const float expected = 1.724f + (before - 1.724f) * std::pow(0.985f, 10.0f);
  EXPECT_NEAR(manager->MoneyPacket->transform().position().y, expected, 1e-4f);

  EXPECT_FALSE(manager->recentCollectable);
  frames(110);
  ASSERT_TRUE(manager->recentCollectable) << "2.3 s after the press";
  EXPECT_TRUE(heard(engine::Cue::Stamp));
  EXPECT_FALSE(manager->CollectingVFX->active_self());
  EXPECT_EQ(manager->recentCollectable->get<CollectableItem>()->sticker->text, std::to_string(target(1)));
  EXPECT_LT(glm::distance(manager->recentCollectable->transform().position(), manager->spawn_Collectable->position()), 1e-3f);
  EXPECT_FALSE(manager->clickable) << "until its basket is found";
  frames(600);
  EXPECT_GT(manager->MoneyPacket->transform().position().y, 1.724f) << "never quite arrives";
}

TEST_F(Counter, ABasketTapShowsZeroForOneFrameAndOnlyTheRightNumberTakesTheBundle) {
  start_play();
  run_round();
  ASSERT_TRUE(manager->recentCollectable);
  engine::GameObject* wrong = nullptr;
  for (BasketSpot* b : game.find_all<BasketSpot>()) {
    if (b->value != target(1)) wrong = &b->game_object();
  }
  if (wrong) {
    game.pointer().push_down(screen(*wrong));
    frames(1);
    EXPECT_EQ(manager->CounterText->text, "0");
    EXPECT_TRUE(scenes::kit::shaking(*wrong)) << "a wrong basket shakes";
    EXPECT_TRUE(heard(engine::Cue::Wrong));
    game.pointer().push_up(screen(*wrong));
    frames(1);
    EXPECT_EQ(manager->CounterText->text, std::to_string(target(1))) << "back the next frame";
    EXPECT_EQ(bundle_state(), "Idle");
    EXPECT_FALSE(manager->clickable);
  }
  engine::GameObject& right = basket_of(1);
  tap_basket(right);
  const BasketSpot& spot = *right.get<BasketSpot>();
  EXPECT_EQ(bundle_state(), spot.Left ? "LeftDiv" : spot.Center ? "CenterDiv" : "RightDiv");
  EXPECT_TRUE(heard(engine::Cue::Correct));
  EXPECT_TRUE(manager->clickable);
  frames(60);
  const glm::vec3 in = manager->recentCollectable->transform().position();
  EXPECT_LT(glm::distance(glm::vec2(in.x, in.z), glm::vec2(right.transform().position().x, right.transform().position().z)),
            0.1f)
      << "the bundle went into that basket";
}

// A quick hand taps the basket of the number the machine is counting up to
// before its bundle is out, or taps a basket twice: a bundle already in its
// basket stays there, and the round waits for its own bundle.
TEST_F(Counter, OnlyTheBundleOutOnTheTableGoesToABasket) {
  start_play();
  // Round 1, before any bundle: only the display resets.
  press_button();
  frames(30);
  tap_basket(basket_of(1));
  EXPECT_FALSE(manager->clickable);
  frames(140);
  tap_basket(basket_of(1));
  ASSERT_TRUE(manager->clickable);
  frames(60);
  engine::Ref<engine::GameObject> first = manager->recentCollectable;
  const glm::vec3 settled = first->transform().position();
  tap_basket(basket_of(1));  // the same basket again
  frames(1);
  EXPECT_LT(glm::distance(first->transform().position(), settled), 0.01f) << "the bundle in the basket does not fly again";

  // Round 2 running: its basket waits for the round's own bundle.
  press_button();
  frames(30);
  ASSERT_TRUE(manager->round2);
  tap_basket(basket_of(2));
  EXPECT_EQ(manager->recentCollectable, first) << "no second bundle yet";
  EXPECT_FALSE(manager->clickable) << "the button stays off while the machine counts";
  frames(1);
  EXPECT_LT(glm::distance(first->transform().position(), settled), 0.01f) << "the first bundle stays in its basket";
  frames(140);
  ASSERT_NE(manager->recentCollectable, first) << "the second bundle is out";
  tap_basket(basket_of(2));
  EXPECT_TRUE(manager->clickable) << "the second bundle went";
  EXPECT_LT(glm::distance(first->transform().position(), settled), 0.01f);
}

TEST_F(Counter, TheThirdBundlePaysOnceHoweverOftenItsBasketIsTapped) {
  start_play();
  for (int round = 1; round <= 3; ++round) {
    run_round();
    tap_basket(basket_of(round));
    ASSERT_TRUE(manager->clickable) << round;
    // The third bundle ends the level, not an earlier one.
    EXPECT_EQ(manager->level_finished(), round == 3) << round;
    if (round < 3) {
      frames(60 * 3);
      EXPECT_FALSE(manager->NextLevel->active_self()) << "no panel after bundle " << round;
      EXPECT_EQ(game.store().get_int("money"), 0) << "nothing paid after bundle " << round;
    }
  }
  EXPECT_TRUE(manager->level_finished());
  EXPECT_TRUE(manager->conffetiFX->active_self());
  frames(10);
  tap_basket(basket_of(3));
  tap_basket(basket_of(3));
  frames(150);  // 1.5 s to the panel and the reward, 1 s of count-up
  EXPECT_TRUE(manager->NextLevel->active_self());
  EXPECT_EQ(game.store().get_int("money"), 30);
  EXPECT_EQ(game.store().get_int("day"), 2);
  EXPECT_EQ(manager->moneyUI->text, "30");
  EXPECT_EQ(count_lines(engine::LogLevel::Info, "Saved money : 30 and At Day : 2"), 1);

  // A fourth press buzzes and turns the button off for good.
  game.find("NextLevel")->set_active(false);
  press_button();
  EXPECT_EQ(manager->clickIndex, 4);
  frames(60);
  EXPECT_FALSE(manager->clickable);
  press_button();
  EXPECT_EQ(manager->clickIndex, 4);
}

TEST_F(Counter, EqualAmountsAreAcceptedByAnyBasketShowingThem) {
  manager->countingRound2 = manager->countingRound1;
  manager->roundValue2->text = std::to_string(manager->countingRound1);
  frames(1);
  start_play();
  run_round();
  tap_basket(basket_of(2));
  EXPECT_TRUE(manager->clickable) << "the other basket with the same number";
}

TEST_F(Counter, ABasketLabelThatIsNotANumberKeepsItsValue) {
  BasketSpot& basket = *basket_of(1).get<BasketSpot>();
  frames(1);
  const int before = basket.value;
  for (const char* text : {"", "abc", "12a", "9999999999999", "4 5"}) {
    basket.SpotText->text = text;
    frames(1);
    EXPECT_EQ(basket.value, before) << '"' << text << '"';
  }
  struct Case {
    const char* text;
    int value;
  };
  for (const Case c : {Case{"512", 512}, Case{" 640 ", 640}, Case{"+7", 7}, Case{"-3", -3}, Case{"0", 0}}) {
    basket.SpotText->text = c.text;
    frames(1);
    EXPECT_EQ(basket.value, c.value) << '"' << c.text << '"';
  }
}

TEST(CounterTargets, AmountsAreIndependentDrawsFrom400To999) {
  testing_support::LogCapture log;
  int low = 1000, high = 0, repeats = 0;
  for (uint64_t seed = 1; seed <= 150; ++seed) {
    engine::Engine game({.seed = seed});
    bankday::setup_game(game);
    game.load_scene_now(scenes::kMoneyCounterScene);
    game.step(1.0f / 60.0f);
    auto* m = game.find_first<MoneyCounter_GameManager>();
    for (int v : {m->countingRound1, m->countingRound2, m->countingRound3}) {
      low = std::min(low, v);
      high = std::max(high, v);
    }
    repeats += m->countingRound1 == m->countingRound2 || m->countingRound2 == m->countingRound3 ||
               m->countingRound1 == m->countingRound3;
  }
  EXPECT_GE(low, 400);
  EXPECT_LT(low, 420);
  EXPECT_LE(high, 999);
  EXPECT_GT(high, 980);
  EXPECT_LT(repeats, 10) << "repeats are possible, and rare";
}

TEST_F(Counter, TheButtonPulsesUntilTheFirstPress) {
  auto* hint = game.find_first<CounterHint>();
  ASSERT_NE(hint, nullptr);
  EXPECT_FALSE(hint->showing_button());
  start_play();
  frames(20);
  EXPECT_TRUE(hint->showing_button());
  EXPECT_TRUE(object("HintFinger").active_in_hierarchy());
  const auto throbbing = [&] {
    int n = 0;
    for (auto* m : manager->Button->get_all<engine::IdleMotion>()) n += m->kind == engine::IdleMotion::Kind::Throb;
    return n;
  };
  EXPECT_EQ(throbbing(), 1);
  EXPECT_EQ(manager->Button->transform().local_scale, glm::vec3(1.0f)) << "it throbs in the drawing only";
  press_button();
  frames(1);
  EXPECT_FALSE(hint->showing_button());
  EXPECT_FALSE(object("HintFinger").active_in_hierarchy());
  EXPECT_EQ(throbbing(), 0);
  EXPECT_EQ(manager->Button->transform().local_scale, glm::vec3(1.0f));
}

TEST_F(Counter, ATapOnTheMachinesBodyIsAnsweredAndPointsAtTheButtonWhileItTakesAPress) {
  auto* hint = game.find_first<CounterHint>();
  ASSERT_NE(hint, nullptr);
  std::vector<engine::Verdict> answers;
  engine::Connection listening = game.service<engine::Answers>().answered.subscribe(
      [&](engine::Object*, const engine::Answer& a) { answers.push_back(a.verdict); });
  start_play();
  frames(40);
  run_round();
  ASSERT_TRUE(manager->bundleWaiting);
  // The display, left of the button: the machine's body.
  const glm::vec2 body = screen(object("Display"));
  answers.clear();
  tap(body);
  EXPECT_EQ(answers, std::vector<engine::Verdict>{engine::Verdict::Ignored});
  frames(2);
  EXPECT_FALSE(hint->showing_button()) << "a bundle waits for its basket: the button takes no press";
  EXPECT_EQ(manager->clickIndex, 1) << "the body runs nothing";

  tap_basket(basket_of(1));
  frames(30);
  ASSERT_TRUE(manager->clickable);
  EXPECT_FALSE(hint->showing_button()) << "after the first press, only a missed press brings it back";
  answers.clear();
  tap(body);
  EXPECT_EQ(answers, std::vector<engine::Verdict>{engine::Verdict::Ignored});
  EXPECT_EQ(manager->clickIndex, 1);
  frames(2);
  EXPECT_TRUE(hint->showing_button());
  EXPECT_TRUE(object("HintFinger").active_in_hierarchy());
  frames(static_cast<int>(CounterHint::kReminder * 60) + 2);
  EXPECT_FALSE(hint->showing_button()) << "for a while";
  // A press on the button itself is answered once, by the button.
  answers.clear();
  press_button();
  EXPECT_EQ(answers, std::vector<engine::Verdict>{engine::Verdict::Accepted});
}

TEST_F(Counter, TheBotPlaysToThePanel) {
  bool paid = false;
  const std::string failure = testing_support::run_bot(game, bankday::play_money_counter, 60 * 120, [&] {
    paid = paid || game.store().get_int("money") == 30;
  });
  EXPECT_EQ(failure, "");
  EXPECT_TRUE(paid);
}

// A tap on the last round's basket that lands nowhere (a clumsy miss) leaves
// the bundle waiting on the table: the bot taps again and plays on to the
// panel, rather than waiting for a panel that cannot come.
TEST_F(Counter, TheBotTapsAgainWhenItsTapOnTheLastBasketMisses) {
  std::vector<engine::Ref<engine::Collider>> baskets;
  for (int round = 1; round <= 3; ++round) baskets.emplace_back(basket_of(round).get<engine::Collider>());
  int missed = 0;
  const std::string failure = testing_support::run_bot(game, bankday::play_money_counter, 60 * 120, [&] {
    // While the third bundle first waits, the baskets take no tap for a moment.
    if (game.active_scene_name() != scenes::kMoneyCounterScene) return;  // moved on
    if (manager->round3 && manager->bundleWaiting && missed < 3) ++missed;
    for (const auto& basket : baskets) {
      if (engine::Collider* c = basket.get()) c->set_enabled(missed == 0 || missed >= 3);
    }
  });
  EXPECT_EQ(missed, 3) << "the third bundle waited";
  EXPECT_EQ(failure, "");
  EXPECT_EQ(game.store().get_int("money"), 30);
}

// While the machine counts, the notes it throws up never fly over its display
// (the amount the player must read) nor the baskets' numbers, upright or
// sideways.
TEST_F(Counter, TheCountingNotesNeverCoverTheDisplayOrTheBaskets) {
  // The face of a box (its -z side, towards the camera) on the screen.
  const auto face = [&](const engine::GameObject& o) {
    std::vector<glm::vec2> quad;
    for (const glm::vec2 c : {glm::vec2(-0.5f, -0.5f), glm::vec2(0.5f, -0.5f), glm::vec2(0.5f, 0.5f), glm::vec2(-0.5f, 0.5f)}) {
      quad.push_back(screen(o.transform().transform_point({c.x, c.y, -0.5f})));
    }
    return quad;
  };
  for (const glm::ivec2 shape : {glm::ivec2{390, 844}, glm::ivec2{844, 390}}) {
    SCOPED_TRACE(shape.x);
    manager = load_level<MoneyCounter_GameManager>(scenes::kMoneyCounterScene);
    game.set_screen_size(shape);
    frames(40);  // the upright framing eased in
    start_play();
    press_button();
    size_t most = 0;
    for (int f = 0; f < 140; ++f) {
      std::vector<std::vector<glm::vec2>> covered{face(object("Display"))};
      for (const engine::GameObject* o : game.objects()) {
        if (o->name == "Sign" && o->active_in_hierarchy()) covered.push_back(face(*o));
      }
      const auto& notes = manager->CollectingVFX->get<engine::ParticleSystem>()->particles();
      most = std::max(most, notes.size());
      const engine::Transform& body = *object("Machine").transform().find_child("BodyTop");
      for (const engine::Particle& note : notes) {
        // Fallen back into the machine (below its top, inside its sides), a
        // note is hidden in it.
        const glm::vec3 in_body = body.inverse_transform_point(note.position);
        if (std::abs(in_body.x) < 0.5f && in_body.y < 0.5f && std::abs(in_body.z) < 0.5f) continue;
        const float r = note.size * 0.5f;
        for (const glm::vec3 d : {glm::vec3(0), glm::vec3(r, 0, 0), glm::vec3(-r, 0, 0), glm::vec3(0, r, 0), glm::vec3(0, -r, 0)}) {
          const glm::vec2 at = screen(note.position + d);
          for (const auto& quad : covered) ASSERT_FALSE(testing_support::inside(quad, at)) << "frame " << f << " at " << at.x << ", " << at.y;
        }
      }
      frames(1);
    }
    EXPECT_GT(most, 20u) << "the notes flew";
  }
}

}  // namespace
