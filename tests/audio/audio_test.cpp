// The engine's audio: what reaches the device (recorded by the headless
// device, with frame and time), vibrations for the moves a player feels,
// mute silencing both, and mute kept in the settings store, which outlives
// the boot scene's wipe of progress and a restart.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "app/game_setup.h"
#include "platform/core/engine.h"
#include "platform/store/file_store.h"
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

class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "bankday-audio-XXXXXX").string();
    if (::mkdtemp(pattern.data())) path = pattern;
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  std::filesystem::path path;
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

TEST(Audio, MuteSurvivesTheBootWipeAndARestart) {
  TempDir dir;
  ASSERT_FALSE(dir.path.empty());
  testing_support::LogCapture log;
  {
    engine::EngineConfig config;
    config.store = std::make_unique<engine::FileStore>(dir.path);
    config.settings = std::make_unique<engine::FileStore>(dir.path, engine::FileStore::kSettingsFileName);
    engine::Engine e(std::move(config));
    bankday::setup_game(e);
    e.store().set_int("money", 90);
    e.store().save();
    e.audio().set_muted(true);
    e.load_scene_now(0);  // the boot scene wipes every stored value of progress
    for (int i = 0; i < 10; ++i) e.step(kDt);
    e.store().save();
    EXPECT_FALSE(e.store().has_key("money"));
    EXPECT_TRUE(e.audio().muted());
  }
  EXPECT_TRUE(std::filesystem::exists(dir.path / engine::FileStore::kFileName));
  EXPECT_TRUE(std::filesystem::exists(dir.path / engine::FileStore::kSettingsFileName));
  {
    engine::EngineConfig config;
    config.store = std::make_unique<engine::FileStore>(dir.path);
    config.settings = std::make_unique<engine::FileStore>(dir.path, engine::FileStore::kSettingsFileName);
    engine::Engine e(std::move(config));
    EXPECT_FALSE(e.store().has_key("money"));
    EXPECT_TRUE(e.audio().muted());
    e.audio().play(Cue::Tap);
    EXPECT_TRUE(e.audio().headless()->played().empty());
    e.audio().set_muted(false);
  }
  engine::FileStore again(dir.path, engine::FileStore::kSettingsFileName);
  EXPECT_EQ(again.get_int(engine::Audio::kMutedKey, -1), 0);
  EXPECT_TRUE(log.warnings().empty()) << log.warnings()[0];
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
