// What a player reads: the value on a banknote is large enough at phone size,
// and every label of the kit and the sorting scene stands out from what lies
// behind it (4.5:1 or more) — screen labels against the images drawn under
// them, tray names against the tray, note values against the printed face.
#include <gtest/gtest.h>

#include <algorithm>

#include "levels/cash/money_sorting.h"
#include "platform/gl/font.h"
#include "platform/gl/font_atlas.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/sprite.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_input.h"
#include "scenes/kit.h"
#include "scenes/money_sorting_scene.h"
#include "scenes/sms_hack_scene.h"
#include "levels/security/sms_hack.h"
#include "support/level_fixture.h"

namespace {

using scenes::kit::contrast_ratio;
using scenes::kit::kReadableContrast;

// The height of a digit's ink, in world units, for a 3D label of this line height.
float digit_height(float line_height) {
  const engine::gl::BakedAtlas& atlas = engine::gl::kBakedAtlas;
  const engine::gl::BakedFace& face = atlas.bold;
  for (int i = 0; i < face.glyph_count; ++i) {
    if (face.glyphs[i].codepoint != '0') continue;
    const float ink = static_cast<float>(face.glyphs[i].height) - 2.0f * atlas.sdf_spread;
    return ink * line_height / (face.ascent + face.descent + face.line_gap);
  }
  ADD_FAILURE() << "no digit in the atlas";
  return 0.0f;
}

// The value labels on the notes laid out on the table.
std::vector<engine::GameObject*> value_labels(engine::Engine& game) {
  std::vector<engine::GameObject*> out;
  for (engine::TextMesh* t : game.find_all<engine::TextMesh>()) {
    if (t->game_object().name == "Value") out.push_back(&t->game_object());
  }
  return out;
}

glm::vec4 over(glm::vec4 top, glm::vec4 below) { return glm::vec4(glm::mix(glm::vec3(below), glm::vec3(top), top.a), 1.0f); }

TEST(Contrast, RatiosFollowRelativeLuminance) {
  EXPECT_NEAR(contrast_ratio(glm::vec4(0, 0, 0, 1), glm::vec4(1)), 21.0f, 1e-3f);
  EXPECT_NEAR(contrast_ratio(glm::vec4(0.3f, 0.5f, 0.7f, 1), glm::vec4(0.3f, 0.5f, 0.7f, 1)), 1.0f, 1e-6f);
  EXPECT_NEAR(contrast_ratio(scenes::kit::hex("#777777"), glm::vec4(1)), 4.48f, 0.01f) << "the classic grey on white";
  // The shade chosen for text on the kit's control and panel colours reads.
  for (glm::vec4 bg : {scenes::kit::palette::go, scenes::kit::palette::gold, scenes::kit::palette::paper,
                       scenes::kit::palette::ink}) {
    EXPECT_GE(contrast_ratio(scenes::kit::text_on(bg), bg), kReadableContrast);
  }
}

class ReadableSorting : public testing_support::LevelTest {
 protected:
  MoneySorting_GameManager* start(glm::ivec2 size) {
    game.set_screen_size(size);
    auto* manager = load_level<MoneySorting_GameManager>(scenes::kMoneySortingScene);
    if (manager) manager->InitGame();
    frames(2);
    return manager;
  }
};

TEST_F(ReadableSorting, NoteValuesAreAtLeastNinePixelsTallOnALandscapePhone) {
  for (glm::ivec2 size : {glm::ivec2(844, 390), glm::ivec2(1280, 720)}) {
    SCOPED_TRACE(testing::Message() << size.x << "x" << size.y);
    ASSERT_NE(start(size), nullptr);
    const auto labels = value_labels(game);
    ASSERT_EQ(labels.size(), 9u) << "nine notes, one value each";
    for (engine::GameObject* label : labels) {
      const float h = digit_height(label->get<engine::TextMesh>()->character_size) * 0.5f;
      const engine::Transform& t = label->transform();
      const float tall = glm::distance(screen(t.transform_point({0, -h, 0})), screen(t.transform_point({0, h, 0})));
      EXPECT_GE(tall, 9.0f) << label->get<engine::TextMesh>()->text;
    }
  }
}

TEST_F(ReadableSorting, EveryScreenLabelReadsAgainstTheImagesUnderIt) {
  auto* manager = start({1920, 1080});
  ASSERT_NE(manager, nullptr);
  manager->NextLevel->set_active(true);  // the panel's labels too
  frames(1);
  int checked = 0;
  const std::vector<engine::Graphic*> order = engine::graphics_in_draw_order(game);
  for (size_t i = 0; i < order.size(); ++i) {
    auto* text = dynamic_cast<engine::Text*>(order[i]);
    if (!text || text->text.empty()) continue;
    const glm::vec2 at = engine::ui_screen_rect(text->game_object()).center();
    // What shows behind: the images drawn before it there, over the lightest
    // and the darkest scene.
    for (glm::vec4 backdrop : {glm::vec4(1.0f), glm::vec4(0, 0, 0, 1)}) {
      glm::vec4 behind = backdrop;
      bool covered = false;
      for (size_t j = 0; j < i; ++j) {
        auto* image = dynamic_cast<engine::Image*>(order[j]);
        if (!image || !engine::ui_screen_rect(image->game_object()).contains(at)) continue;
        behind = over(image->color, behind);
        covered = true;
      }
      if (!covered) continue;  // straight on the 3D scene, checked by its own scene
      EXPECT_GE(contrast_ratio(text->color, behind), kReadableContrast)
          << text->game_object().name << " \"" << text->text << "\"";
      ++checked;
    }
  }
  EXPECT_GE(checked, 2 * 7) << "heads-up, start card, panel";
}

TEST_F(ReadableSorting, TrayNamesAndNoteValuesReadAgainstTheirSurfaces) {
  ASSERT_NE(start({1920, 1080}), nullptr);
  int trays = 0;
  for (const char* colour : {"Yellow", "Blue", "Green"}) {
    engine::GameObject* tray = game.find(std::string("Tray") + colour);
    ASSERT_NE(tray, nullptr);
    const auto* label = tray->transform().find_child("Label")->game_object().get<engine::TextMesh>();
    const auto* base = tray->transform().find_child("Base")->game_object().get<engine::MeshRenderer>();
    ASSERT_TRUE(label && base);
    EXPECT_GE(contrast_ratio(label->color, base->material->color()), kReadableContrast) << colour;
    ++trays;
  }
  EXPECT_EQ(trays, 3);

  // Each value against the printed face under every glyph's corners.
  for (engine::GameObject* label : value_labels(game)) {
    const auto* text = label->get<engine::TextMesh>();
    engine::Transform* face = label->transform().parent()->find_child("Face");
    ASSERT_NE(face, nullptr);
    const std::string sprite = face->game_object().get<engine::MeshRenderer>()->material->get_texture("_MainTex");
    const engine::Sprite* art = engine::Sprites::of(game).find(sprite);
    ASSERT_NE(art, nullptr) << sprite;
    const engine::gl::TextBlock block = engine::gl::layout_text(text->text, text->character_size, text->bold);
    // A glyph's quad holds its ink and a margin of the distance field around it.
    const engine::gl::BakedFace& face_metrics = engine::gl::kBakedAtlas.bold;
    const float margin = engine::gl::kBakedAtlas.sdf_spread * text->character_size /
                         (face_metrics.ascent + face_metrics.descent + face_metrics.line_gap);
    float worst = 21.0f;
    for (const engine::gl::GlyphQuad& q : block.quads) {
      const glm::vec2 lo = q.min + margin, hi = q.max - margin;
      for (glm::vec2 p : {lo, hi, glm::vec2(lo.x, hi.y), glm::vec2(hi.x, lo.y), (lo + hi) * 0.5f}) {
        // Layout space (y down from the top left) to the label's plane, centred.
        const glm::vec3 local{p.x - block.size.x * 0.5f, block.size.y * 0.5f - p.y, 0.0f};
        const glm::vec3 on_face = face->inverse_transform_point(label->transform().transform_point(local));
        const int px = static_cast<int>((on_face.x + 0.5f) * static_cast<float>(art->image.width));
        const int py = static_cast<int>((0.5f - on_face.y) * static_cast<float>(art->image.height));
        ASSERT_TRUE(art->image.contains(px, py)) << text->text << " runs off the note at " << px << "," << py;
        worst = std::min(worst, contrast_ratio(text->color, art->image.pixel(px, py)));
      }
    }
    EXPECT_GE(worst, kReadableContrast) << text->text << " on " << sprite;
  }
}

// The pattern level's message card: each of its texts on one line at its own
// width, as the card's rows are spaced for (a second line runs into the row
// above). The layout is in canvas units, so it holds at every screen size.
class PatternCard : public testing_support::LevelTest {};

TEST_F(PatternCard, EachTextOfTheMessageKeepsToOneLine) {
  ASSERT_NE(load_level<SmsHack_LevelManager>(scenes::kSmsHackScene), nullptr);
  engine::GameObject* card = game.find("Message");
  ASSERT_NE(card, nullptr);
  int texts = 0;
  for (engine::Transform* child : card->transform().children()) {
    const auto* text = child->game_object().get<engine::Text>();
    if (!text) continue;
    ++texts;
    const float width = child->game_object().get<engine::RectTransform>()->size_delta.x;
    EXPECT_EQ(engine::gl::layout_text(text->text, text->font_size, text->bold, engine::gl::TextAlign::Center, width).lines, 1)
        << text->text << " in " << width << " units";
  }
  EXPECT_EQ(texts, 3);
}

}  // namespace
