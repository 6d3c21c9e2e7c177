// Mute is kept in the settings store, which outlives the boot scene's wipe of
// progress and a restart of the game.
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

// Owns a fresh directory for one test; path stays empty when mkdtemp fails, so the test checks it
// before opening stores there.
class TempDir {
 public:
  TempDir() {
    // mkdtemp writes the chosen name over the X's in place, so it needs a mutable buffer rather
    // than a literal.
    std::string pattern = (std::filesystem::temp_directory_path() / "bankday-audio-XXXXXX").string();
    if (::mkdtemp(pattern.data())) path = pattern;
  }
  ~TempDir() {
    // With an error_code, remove_all reports failure without throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  std::filesystem::path path;
};

TEST(Audio, MuteSurvivesTheBootWipeAndARestart) {
  TempDir dir;
  ASSERT_FALSE(dir.path.empty());
  testing_support::LogCapture log;
  {
    // The inner scope destroys this engine and its stores before the second engine opens the same
    // directory, as a restart would.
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
    // No save() follows here: unmuting and the engine's end must be enough to put the value on
    // disk. Below, the default of -1 tells a missing key from a stored 0.
    e.audio().set_muted(false);
  }
  engine::FileStore again(dir.path, engine::FileStore::kSettingsFileName);
  EXPECT_EQ(again.get_int(engine::Audio::kMutedKey, -1), 0);
  EXPECT_TRUE(log.warnings().empty()) << log.warnings()[0];
}

}  // namespace
