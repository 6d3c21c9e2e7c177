// The heads-up store notice: hidden while the game owns its store, shown with
// the store's words on every level once a newer game took the store over,
// and drawn without changing the scene (its hash stays the same, so a
// replay still matches).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/game_setup.h"
#include "app/recording.h"
#include "components/store_notice.h"
#include "platform/core/engine.h"
#include "platform/ui/graphic.h"

namespace {

// A store another game can take over, as the file and browser stores are.
class TakenOverStore final : public engine::Store {
 public:
  std::string notice;
  bool save() override { return notice.empty(); }
  std::string superseded_notice() override { return notice; }
};

struct Drawn {
  bool band = false, text = false;
  std::string words;
};

Drawn notice_in(const engine::Engine& e) {
  Drawn d;
  const engine::GameObject* band = e.find("StoreNotice");
  if (!band) return d;
  d.band = band->get<engine::Image>()->enabled();
  const engine::Text* text = band->get_in_children<engine::Text>();
  d.text = text->enabled();
  d.words = text->text;
  return d;
}

// Level `index` for two frames, its store taken over after the first when
// `notice` says so: what the notice shows then, and the scene's hash.
struct LevelRun {
  Drawn before, after;
  bool has_notice = false;
  std::string scene;
  uint64_t hash = 0;
};
LevelRun play(int index, const std::string& notice) {
  auto owned = std::make_unique<TakenOverStore>();
  TakenOverStore& store = *owned;
  engine::EngineConfig config;
  config.store = std::move(owned);
  engine::Engine e(std::move(config));
  bankday::setup_game(e);
  e.load_scene_now(index);
  LevelRun run;
  run.scene = e.active_scene_name();
  e.step(1.0f / 60.0f);
  run.has_notice = e.find_first<StoreNotice>() != nullptr;
  run.before = notice_in(e);
  store.notice = notice;
  e.step(1.0f / 60.0f);
  run.after = notice_in(e);
  run.hash = bankday::scene_hash(e);
  return run;
}

TEST(StoreNotice, ShowsOnEveryLevelOnceTheStoreIsTakenOver) {
  const int scenes = [] {
    engine::Engine e;
    bankday::setup_game(e);
    return e.scene_count();
  }();
  for (int index = 1; index < scenes; ++index) {
    const LevelRun owned = play(index, "");
    const LevelRun taken = play(index, "Bank Day is open in another tab");
    SCOPED_TRACE(taken.scene);
    ASSERT_TRUE(taken.has_notice) << "every level has the notice";
    EXPECT_FALSE(taken.before.band || taken.before.text) << "hidden while the store is this game's";
    EXPECT_FALSE(owned.after.band || owned.after.text);
    EXPECT_TRUE(taken.after.band && taken.after.text);
    EXPECT_EQ(taken.after.words, "Bank Day is open in another tab");
    EXPECT_EQ(taken.hash, owned.hash) << "no object turned on or off: a replay still matches";
  }
}

}  // namespace
