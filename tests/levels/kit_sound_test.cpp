// The shared scene parts are heard: every level, played by its bot from the
// boot scene, taps its start control, sounds the fanfare as the confetti
// bursts, ticks while the money counts up, rings a coin when it lands (a
// level may ring coins of its own too) and
// taps the next-level control; the heads-up mute control silences all of it,
// says so, and is remembered. Each press of a kit control is heard once: its
// tap, or, where the level judges the press (a verdict), that answer alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "app/autoplay.h"
#include "app/screen_point.h"
#include "components/sound_controls.h"
#include "levels/teller/bank_verify.h"
#include "scenes/bank_verify_scene.h"
#include "scenes/money_sorting_scene.h"
#include "support/level_fixture.h"

namespace {

using engine::Cue;

class KitSound : public testing_support::LevelTest {
 protected:
  std::string caption() {
    const engine::GameObject* toggle = game.find("ToggleSound");
    const SoundToggle* control = toggle ? toggle->get<SoundToggle>() : nullptr;
    return control && control->caption.get() ? control->caption->text : "";
  }
  engine::HeadlessAudioDevice& heard() { return *game.audio().headless(); }
  // The cues played since `from` (an index into the record).
  std::vector<Cue> cues_since(size_t from) {
    std::vector<Cue> all = heard().cues();
    return {all.begin() + static_cast<long>(std::min(from, all.size())), all.end()};
  }
};

// Whether `want` appears in `cues` in order, other cues between allowed.
bool in_order(const std::vector<Cue>& cues, const std::vector<Cue>& want) {
  size_t k = 0;
  for (Cue c : cues) {
    if (k < want.size() && c == want[k]) ++k;
  }
  return k == want.size();
}

std::string names(const std::vector<Cue>& cues) {
  std::string out;
  for (Cue c : cues) out += std::string(engine::cue_name(c)) + " ";
  return out;
}

TEST_F(KitSound, EveryLevelTapsStartsFanfaresCountsUpAndTapsNext) {
  game.load_scene_now(0);
  bankday::Autoplay bot(game);
  struct Heard {
    std::string scene;
    Cue cue;
    bool confetti_active;   // in the frame it played
    bool label_changed;     // the money label changed in that frame
  };
  std::vector<Heard> record;
  std::map<std::string, bool> has_confetti, has_start_card;
  std::string last_label;
  for (int frame = 0; bot.tick() && frame < 60 * 1200; ++frame) {
    const size_t before = heard().played().size();
    // The scene the frame began in: a control that loads the next scene
    // sounds in the frame whose end replaces it.
    const std::string scene = game.active_scene_name();
    game.step(kDt);
    const engine::GameObject* fx = game.find("conffetiFX");
    if (game.active_scene_name() == scene) {
      has_confetti[scene] = has_confetti[scene] || fx;
      has_start_card[scene] = has_start_card[scene] || game.find("StartCard");
    }
    const std::string label = text_of("moneyUI");
    for (size_t i = before; i < heard().played().size(); ++i) {
      record.push_back({scene, heard().played()[i].cue, fx && fx->active_in_hierarchy(), label != last_label});
    }
    last_label = label;
  }
  ASSERT_TRUE(bot.succeeded()) << bot.failure();

  std::map<std::string, std::vector<Cue>> by_scene;
  for (const Heard& h : record) {
    by_scene[h.scene].push_back(h.cue);
    if (h.cue == Cue::Fanfare && has_confetti[h.scene]) {
      EXPECT_TRUE(h.confetti_active) << h.scene << ": the fanfare goes with the confetti";
    }
    if (h.cue == Cue::Tick) {
      EXPECT_TRUE(h.label_changed) << h.scene << ": a tick per new amount";
    }
  }
  int rewarding = 0;
  for (int index = 1; index < game.scene_count(); ++index) {
    const std::string& scene = game.build_list()[static_cast<size_t>(index)].name;
    if (!has_confetti[scene]) continue;  // a level that ends without a reward
    ++rewarding;
    const std::vector<Cue>& cues = by_scene[scene];
    SCOPED_TRACE(scene);
    std::vector<Cue> want{Cue::Fanfare, Cue::Tick, Cue::Coin, Cue::Tap};
    if (has_start_card[scene]) want.insert(want.begin(), Cue::Tap);
    EXPECT_TRUE(in_order(cues, want)) << "start tap, fanfare, count-up ticks, coin, next tap; heard: " << names(cues);
    EXPECT_EQ(std::count(cues.begin(), cues.end(), Cue::Fanfare), 1);
    EXPECT_GE(std::count(cues.begin(), cues.end(), Cue::Tick), 5) << "the count-up is heard";
  }
  EXPECT_GE(rewarding, 2);
}

TEST_F(KitSound, EachPressOfAKitControlIsHeardOnceAVerdictByItsAnswerAlone) {
  std::vector<std::string> scenes;
  for (const auto& s : game.build_list()) scenes.push_back(s.name);
  for (const auto& s : game.extra_scenes()) scenes.push_back(s.name);
  int pressed = 0;
  for (const std::string& scene : scenes) {
    // Every control on screen as the scene opens, each in a fresh load.
    game.load_scene_now(scene);
    frames(2);
    std::vector<std::string> controls;
    for (const CueSound* c : game.find_all<CueSound>()) {
      const engine::GameObject& o = c->game_object();
      if (o.get<engine::Button>() && o.active_in_hierarchy() && o.name != "ToggleSound") controls.push_back(o.name);
    }
    for (const std::string& name : controls) {
      SCOPED_TRACE(scene + " " + name);
      game.load_scene_now(scene);
      frames(2);
      heard().clear();
      tap(screen(*game.find(name)));
      frames(2);
      EXPECT_EQ(heard().cues(), std::vector<Cue>{Cue::Tap}) << names(heard().cues());
      ++pressed;
    }
  }
  EXPECT_GE(pressed, 2 * game.scene_count()) << "a start control and the full-screen control, at least";

  // The verification's verdicts: the level answers each press, and that is what is heard.
  auto* level = load_level<Tollbrook::BankVerify>(scenes::kBankVerifyScene);
  ASSERT_NE(level, nullptr);
  tap(screen(*game.find("GamePlay")));
  frames(125);  // the customer walks in and the papers come
  const auto* papers = level->Customers.front()->get<Tollbrook::Customer>();
  const bool same = papers->CustomerPassportName == papers->CustomerInvoiceName;
  const std::string right = same ? "VerifyCorrectGreenButton" : "VerifyInorrectRedButton";
  const std::string wrong = same ? "VerifyInorrectRedButton" : "VerifyCorrectGreenButton";
  const struct {
    const std::string& button;
    Cue cue;
  } presses[] = {{wrong, Cue::Wrong}, {right, Cue::Correct}, {right, Cue::Tap}};  // the last: during the verdict
  for (const auto& p : presses) {
    SCOPED_TRACE(p.button);
    frames(30);
    heard().clear();
    tap(screen(*game.find(p.button)));
    frames(2);
    EXPECT_EQ(heard().cues(), std::vector<Cue>{p.cue}) << names(heard().cues());
  }
}

TEST_F(KitSound, TheMuteControlSilencesEverythingSaysSoAndIsRemembered) {
  ASSERT_NE(load_level<engine::Component>(scenes::kMoneySortingScene), nullptr);
  engine::GameObject* toggle = game.find("ToggleSound");
  ASSERT_NE(toggle, nullptr);
  EXPECT_EQ(caption(), SoundToggle::kOnCaption);
  const glm::vec2 at = screen(*toggle);
  EXPECT_GT(at.x, game.screen_size().x * 0.75f) << "in the top right corner";
  EXPECT_LT(at.y, game.screen_size().y * 0.25f);

  tap(at);
  EXPECT_TRUE(game.audio().muted());
  EXPECT_EQ(caption(), SoundToggle::kOffCaption);
  EXPECT_EQ(game.settings().get_int(engine::Audio::kMutedKey), 1);
  EXPECT_TRUE(heard().played().empty()) << "the tap that mutes is not heard";

  const size_t mark = heard().played().size();
  tap(screen(*game.find("InitGame")));
  EXPECT_TRUE(cues_since(mark).empty()) << "muted: the start control is silent";

  // A new scene shows the remembered state.
  ASSERT_NE(load_level<engine::Component>(scenes::kMoneySortingScene), nullptr);
  EXPECT_EQ(caption(), SoundToggle::kOffCaption);

  tap(screen(*game.find("ToggleSound")));
  EXPECT_FALSE(game.audio().muted());
  EXPECT_EQ(caption(), SoundToggle::kOnCaption);
  EXPECT_EQ(game.settings().get_int(engine::Audio::kMutedKey, -1), 0);
  EXPECT_EQ(cues_since(mark), std::vector<Cue>{Cue::Tap}) << "the tap that unmutes is heard";
}

// A machine with no sound device: the control says so from the frame the
// window finds none, and a tap on it changes nothing.
TEST_F(KitSound, WithNoSoundDeviceTheControlSaysNoSoundAndPromisesNothing) {
  ASSERT_NE(load_level<engine::Component>(scenes::kMoneySortingScene), nullptr);
  EXPECT_EQ(caption(), SoundToggle::kOnCaption);
  game.audio().set_device(std::make_unique<engine::HeadlessAudioDevice>(engine::HeadlessAudioDevice::NoDevice{}));
  frames(1);
  EXPECT_EQ(caption(), SoundToggle::kNoSoundCaption);
  tap(screen(*game.find("ToggleSound")));
  EXPECT_FALSE(game.audio().muted());
  EXPECT_FALSE(game.settings().has_key(engine::Audio::kMutedKey));
  EXPECT_EQ(caption(), SoundToggle::kNoSoundCaption);
  EXPECT_FALSE(game.find("ToggleSound")->get<engine::Button>()->interactable);

  game.audio().set_device(nullptr);  // a device again (the headless one stands in)
  frames(1);
  EXPECT_EQ(caption(), SoundToggle::kOnCaption);
}

}  // namespace
