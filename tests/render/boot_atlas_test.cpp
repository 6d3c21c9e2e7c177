// The player's web page starts with the boot picture of the glyph atlas only
// (font_atlas.h): every glyph the boot scene draws, in every state it can
// show, must be in it, or the player would see that glyph blank until the
// rest of the atlas comes in. The states: a first run, money and a day saved
// from before, PLAY pressed and the boot's own move-on while the levels are
// still coming (the load waits), a store another window took over, a store
// that cannot save; upright and sideways.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/game_setup.h"
#include "app/screen_point.h"
#include "platform/core/engine.h"
#include "platform/gl/font.h"
#include "platform/gl/font_atlas.h"
#include "platform/gl/font_picture.h"
#include "platform/render/mesh_renderer.h"
#include "platform/store/file_store.h"
#include "platform/ui/graphic.h"
#include "scenes/boot_scene.h"
#include "support/log_capture.h"

namespace {

using namespace engine::gl;

// Whether every glyph `text` draws in this face is whole in the boot picture.
class BootPicture {
 public:
  BootPicture()
      : boot_(AtlasPicture(kBakedAtlas).grey()), whole_(kBakedAtlas, embedded_atlas_rest()) {}

  bool ok() const { return !boot_.empty() && whole_.whole(); }

  bool has(const std::string& character, bool bold) const {
    const int w = kBakedAtlas.width, h = kBakedAtlas.height;
    for (const GlyphQuad& q : layout_text(character, 32.0f, bold).quads) {
      bool ink = false;
      for (int y = static_cast<int>(q.uv_min.y * h + 0.5f); y < static_cast<int>(q.uv_max.y * h + 0.5f); ++y) {
        for (int x = static_cast<int>(q.uv_min.x * w + 0.5f); x < static_cast<int>(q.uv_max.x * w + 0.5f); ++x) {
          const auto i = static_cast<size_t>(y * w + x);
          if (boot_[i] != whole_.grey()[i]) return false;
          ink = ink || boot_[i] != 0;
        }
      }
      if (!ink) return false;
    }
    return true;
  }

 private:
  std::vector<unsigned char> boot_;
  AtlasPicture whole_;
};

// The characters of a UTF-8 text, each as its own bytes.
std::vector<std::string> characters(const std::string& text) {
  std::vector<std::string> out;
  for (const char c : text) {
    if (out.empty() || (static_cast<unsigned char>(c) & 0xC0) != 0x80) out.emplace_back();
    out.back() += c;
  }
  return out;
}

// Every text of the scene as it stands, shown now or not, with its face.
std::set<std::pair<std::string, bool>> texts_of(const engine::Engine& game) {
  std::set<std::pair<std::string, bool>> texts;
  for (const engine::Text* t : game.find_all<engine::Text>()) texts.insert({t->text, t->bold});
  for (const engine::TextMesh* t : game.find_all<engine::TextMesh>()) texts.insert({t->text, t->bold});
  return texts;
}

class SavesNothing final : public engine::Store {
 public:
  bool save() override { return false; }
};

class TakenOver final : public engine::Store {
 public:
  bool save() override { return true; }
  std::string superseded_notice() override { return engine::FileStore::kSupersededNotice; }
};

}  // namespace

TEST(BootAtlas, TheCheckFindsAGlyphTheBootPictureLacks) {
  const BootPicture boot;
  ASSERT_TRUE(boot.ok());
  EXPECT_TRUE(boot.has("P", true));
  EXPECT_FALSE(boot.has("Q", true)) << "a glyph the boot scene never draws";
  EXPECT_FALSE(boot.has("P", false)) << "the boot scene's letters are bold only";
}

TEST(BootAtlas, EveryGlyphTheBootSceneDrawsIsInTheBootPicture) {
  constexpr float kDt = 1.0f / 60.0f;
  const BootPicture boot;
  ASSERT_TRUE(boot.ok());
  struct Case {
    const char* what;
    glm::ivec2 screen;
    std::function<std::unique_ptr<engine::Store>()> store;
    bool levels_held;  // the player's web page: no level before its part is in
    bool press_play;
  };
  const auto memory = [] { return std::make_unique<engine::MemoryStore>(); };
  const Case cases[] = {
      {"first run", {844, 390}, memory, false, false},
      {"money and day saved before",
       {390, 844},
       [] {
         auto store = std::make_unique<engine::MemoryStore>();
         store->set_int("money", 420);
         store->set_int("day", 15);
         return store;
       },
       false, false},
      {"PLAY pressed, and the move-on, while the levels are coming", {844, 390}, memory, true, true},
      {"waiting upright", {390, 844}, memory, true, false},
      {"store taken over by another window", {844, 390}, [] { return std::make_unique<TakenOver>(); }, true, true},
      {"store that cannot save", {390, 844}, [] { return std::make_unique<SavesNothing>(); }, true, true},
  };
  for (const Case& c : cases) {
    testing_support::LogCapture log;
    engine::EngineConfig config;
    config.screen_size = c.screen;
    config.store = c.store();
    engine::Engine game(std::move(config));
    bankday::setup_game(game);
    if (c.levels_held) {
      game.hold_loads_until([](const engine::SceneDef& scene) { return scene.name == scenes::kBootScene; });
    }
    game.load_scene_now(0);
    std::set<std::pair<std::string, bool>> seen;
    // Past the boot's own move-on at 2 s; a load not held ends the boot scene.
    for (int frame = 0; frame < 240 && game.active_scene_name() == scenes::kBootScene; ++frame) {
      const std::set<std::pair<std::string, bool>> now = texts_of(game);
      seen.insert(now.begin(), now.end());
      if (c.press_play && (frame == 20 || frame == 30)) {
        const engine::GameObject* play = game.find("StartGame");
        ASSERT_NE(play, nullptr) << c.what;
        const glm::vec2 at = bankday::screen_point(*play).value_or(glm::vec2(-1.0f));
        if (frame == 20) game.pointer().push_down(at);
        else game.pointer().push_up(at);
      }
      game.step(kDt);
    }
    if (c.levels_held) {
      EXPECT_EQ(game.active_scene_name(), scenes::kBootScene) << c.what << ": the load waits";
    }
    EXPECT_GE(seen.size(), 3u) << c.what << ": the title, PLAY and the bank's sign";
    for (const auto& [text, bold] : seen) {
      for (const std::string& character : characters(text)) {
        EXPECT_TRUE(boot.has(character, bold))
            << c.what << ": the boot scene draws '" << character << "' (" << (bold ? "bold" : "regular") << ") in \""
            << text << "\", which the boot picture lacks: add it to kBoot" << (bold ? "Bold" : "Regular")
            << " in tools/bake_font.cpp and bake the atlas again";
      }
    }
  }
}
