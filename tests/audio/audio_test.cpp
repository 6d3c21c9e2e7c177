// The engine's audio: what reaches the device (recorded by the headless
// device, with frame and time), vibrations for the moves a player feels, and
// mute silencing both (that mute outlives the boot wipe: tests/app).
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "support/log_capture.h"

using engine::Cue;

namespace {

constexpr float kDt = 1.0f / 60.0f;

// A device that is not the headless one, to see what set_device hands on.
class CountingDevice final : public engine::AudioDevice {
 public:
  int* plays;
  int* stops;
  std::string_view name() const override { return "counting"; }
  void play(const engine::PlayedCue&) override { ++*plays; }
  void stop_all() override { ++*stops; }
  void vibrate(const engine::Buzz&) override {}
};

}  // namespace

TEST(Audio, HeadlessDeviceRecordsCuesWithFrameAndTime) {
  engine::Engine e;
  engine::HeadlessAudioDevice* heard = e.audio().headless();
  ASSERT_NE(heard, nullptr);
  EXPECT_EQ(e.audio().device().name(), "headless");
  e.audio().play(Cue::Tap);  // before the first frame
  e.step(kDt);
  e.step(kDt);
  e.audio().play(Cue::Correct, 0.5f);
  e.audio().play(Cue::Coin, 3.0f);  // louder than full is full
  ASSERT_EQ(heard->played().size(), 3u);
  EXPECT_EQ(heard->cues(), (std::vector<Cue>{Cue::Tap, Cue::Correct, Cue::Coin}));
  EXPECT_EQ(heard->played()[0].frame, 0);
  EXPECT_DOUBLE_EQ(heard->played()[0].time, 0.0);
  EXPECT_EQ(heard->played()[1].frame, 2);
  EXPECT_NEAR(heard->played()[1].time, 2 * kDt, 1e-6);
  EXPECT_FLOAT_EQ(heard->played()[1].gain, 0.5f);
  EXPECT_FLOAT_EQ(heard->played()[2].gain, 1.0f);
}

TEST(Audio, PickCorrectAndWrongVibrateTheOthersDoNot) {
  engine::Engine e;
  for (const engine::CueInfo& info : engine::all_cues()) {
    e.audio().play(info.cue);
    e.step(kDt);
  }
  std::vector<Cue> felt;
  for (const engine::Buzz& b : e.audio().headless()->buzzes()) felt.push_back(b.cue);
  EXPECT_EQ(felt, (std::vector<Cue>{Cue::Pick, Cue::Correct, Cue::Wrong}));
  EXPECT_EQ(e.audio().headless()->played().size(), static_cast<size_t>(engine::kCueCount));
  for (const engine::Buzz& b : e.audio().headless()->buzzes()) {
    EXPECT_GT(b.vibration.total_ms(), 0);
    EXPECT_LE(b.vibration.total_ms(), 200) << "a short vibration";
  }
}

TEST(Audio, TheSameCueWithinRetriggerTimeSoundsOnce) {
  engine::Engine e;
  // A count-up asking for a tick every 1/120 s: heard every 30 ms at most.
  for (int i = 0; i < 120; ++i) {
    e.audio().play(Cue::Tick);
    e.step(1.0f / 120.0f);
  }
  const auto& played = e.audio().headless()->played();
  EXPECT_GE(played.size(), 25u);
  EXPECT_LE(played.size(), 34u);
  for (size_t i = 1; i < played.size(); ++i) {
    EXPECT_GE(played[i].time - played[i - 1].time, engine::Audio::kRetriggerSeconds - 1e-6);
  }
  // Other cues are not held back by it.
  e.audio().play(Cue::Tick);
  e.audio().play(Cue::Tick);
  e.audio().play(Cue::Correct);
  e.audio().play(Cue::Wrong);
  EXPECT_EQ(e.audio().headless()->cues().back(), Cue::Wrong);
  EXPECT_EQ(e.audio().headless()->cues()[played.size() - 2], Cue::Correct);
}

TEST(Audio, MuteSilencesCuesAndVibrationsAndStopsWhatPlays) {
  engine::Engine e;
  engine::HeadlessAudioDevice& heard = *e.audio().headless();
  EXPECT_FALSE(e.audio().muted());
  e.audio().play(Cue::Fanfare);
  e.audio().set_muted(true);
  EXPECT_TRUE(e.audio().muted());
  EXPECT_EQ(heard.stops(), 1);
  e.step(kDt);
  e.audio().play(Cue::Pick);
  e.audio().play(Cue::Wrong);
  EXPECT_EQ(heard.cues(), std::vector<Cue>{Cue::Fanfare});
  EXPECT_TRUE(heard.buzzes().empty());
  e.audio().toggle_muted();
  EXPECT_FALSE(e.audio().muted());
  e.audio().play(Cue::Pick);
  EXPECT_EQ(heard.cues(), (std::vector<Cue>{Cue::Fanfare, Cue::Pick}));
  EXPECT_EQ(heard.buzzes().size(), 1u);
  EXPECT_EQ(e.settings().get_int(engine::Audio::kMutedKey, -1), 0);
}

TEST(Audio, SetDeviceHandsCuesOnAndNullBringsBackTheHeadlessOne) {
  engine::Engine e;
  int plays = 0, stops = 0;
  auto device = std::make_unique<CountingDevice>();
  device->plays = &plays;
  device->stops = &stops;
  e.audio().set_device(std::move(device));
  EXPECT_EQ(e.audio().headless(), nullptr);
  e.audio().play(Cue::Key);
  e.step(kDt);
  e.step(kDt);
  EXPECT_EQ(plays, 1);
  e.audio().set_device(nullptr);
  EXPECT_EQ(stops, 1);  // the old device stops before it goes
  ASSERT_NE(e.audio().headless(), nullptr);
  e.audio().play(Cue::Key);
  EXPECT_EQ(e.audio().headless()->cues(), std::vector<Cue>{Cue::Key});
}

TEST(Audio, HeadlessRecordStaysBounded) {
  engine::Engine e;
  for (size_t i = 0; i < engine::HeadlessAudioDevice::kKept + 100; ++i) {
    e.audio().play(i % 2 ? Cue::Tap : Cue::Key);
    e.step(kDt);
  }
  EXPECT_EQ(e.audio().headless()->played().size(), engine::HeadlessAudioDevice::kKept);
  EXPECT_EQ(e.audio().headless()->played().back().frame,
            static_cast<long long>(engine::HeadlessAudioDevice::kKept + 99));
}
