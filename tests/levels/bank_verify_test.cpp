// The customer verification, played through the pointer on its real scene.
#include <gtest/gtest.h>

#include <array>

#include "app/level_table.h"
#include "levels/teller/bank_verify.h"
#include "platform/anim/animator.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/sprite.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "scenes/bank_verify_scene.h"
#include "scenes/kit.h"
#include "support/level_fixture.h"

namespace {

using engine::LogLevel;
using Tollbrook::BankVerify;
using Tollbrook::Customer;

class Verify : public testing_support::LevelTest {
 protected:
  void SetUp() override {
    level = load_level<BankVerify>(scenes::kBankVerifyScene);
    ASSERT_NE(level, nullptr);
  }
  engine::GameObject& object(const std::string& name) {
    engine::GameObject* o = game.find(name);
    EXPECT_NE(o, nullptr) << name;
    return *o;
  }
  void press(const std::string& name) { tap(screen(object(name))); }
  void press_green() { press("VerifyCorrectGreenButton"); }
  void press_red() { press("VerifyInorrectRedButton"); }
  void start() {
    press("GamePlay");
    frames(125);  // the walk-in and the 2 s before the papers
  }
  // The level loaded afresh on a screen of this shape, and started.
  void start_on(glm::ivec2 shape) {
    level = load_level<BankVerify>(scenes::kBankVerifyScene);
    game.set_screen_size(shape);
    start();
  }
  Customer& papers(int i) { return *level->Customers[static_cast<size_t>(i)]->get<Customer>(); }
  void press_right(int i) {
    if (papers(i).CustomerPassportName == papers(i).CustomerInvoiceName) press_green();
    else press_red();
  }
  // From a right press to the next customer's papers on the desk.
  void through_verdict() { frames(60 * 4 + 130); }
  // The screen box around a local box of `t`, corner to corner.
  std::pair<glm::vec2, glm::vec2> box(const engine::Transform& t, glm::vec3 lo, glm::vec3 hi) {
    glm::vec2 min(1e9f), max(-1e9f);
    for (int c = 0; c < 8; ++c) {
      const glm::vec3 local{(c & 1) ? hi.x : lo.x, (c & 2) ? hi.y : lo.y, (c & 4) ? hi.z : lo.z};
      const glm::vec2 p = screen(t.transform_point(local));
      min = glm::min(min, p);
      max = glm::max(max, p);
    }
    return std::pair{min, max};
  }
  // The stamp's parts with their meshes' half sizes: the sphere and the box a
  // unit across, the cylinder two high.
  static constexpr std::array<std::pair<const char*, glm::vec3>, 3> kStampParts{
      std::pair{"Knob", glm::vec3(0.5f)}, std::pair{"Handle", glm::vec3(0.5f, 1.0f, 0.5f)}, std::pair{"Base", glm::vec3(0.5f)}};
  glm::vec4 icon(int i) const { return level->PersonIcons[static_cast<size_t>(i)]->get<engine::Image>()->color; }
  float side(int i) const { return level->PersonIcons[static_cast<size_t>(i)]->get<engine::RectTransform>()->size_delta.x; }

  BankVerify* level = nullptr;
};

TEST_F(Verify, ThreeCustomersAreServedInOrderAndTheLevelEndsWithNoReward) {
  EXPECT_EQ(level->verify_state(), "uncheck");
  start();
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(level->customer_no(), i);
    EXPECT_EQ(text_of("PassportName"), papers(i).CustomerPassportName);
    EXPECT_EQ(text_of("InvoiceName"), papers(i).CustomerInvoiceName);
    EXPECT_EQ(text_of("InvoiceMoney"), papers(i).CustomerInvoiceMoney);
    const bool same = papers(i).CustomerPassportName == papers(i).CustomerInvoiceName;
    EXPECT_EQ(level->verify_state(), same ? "verified" : "unverified");
    EXPECT_EQ(level->InvoiceBackground->get<engine::SpriteRenderer>()->sprite,
              same ? BankVerify::kCorrectInvoice : BankVerify::kIncorrectInvoice);
    EXPECT_EQ(icon(i), engine::rgba255(255, 250, 0, 255));
    // More than its colour: the customer at the counter's icon stands larger.
    for (int j = 0; j < 3; ++j) EXPECT_EQ(side(j) > side((j + 1) % 3), j == i) << j;
    press_right(i);
    frames(70);
    EXPECT_TRUE((same ? level->InvoiceAccepted : level->InvoiceRejected)->active_self());
    EXPECT_FALSE((same ? level->InvoiceRejected : level->InvoiceAccepted)->active_self());
    through_verdict();
    EXPECT_EQ(icon(i), engine::rgba255(37, 255, 0, 255));
  }
  EXPECT_EQ(count_lines(LogLevel::Info, "this is Stamp_testStampGoAnimation"), 3);
  EXPECT_EQ(count_lines(LogLevel::Info, "game_finished"), 1);
  EXPECT_EQ(level->verify_state(), "uncheck");
  EXPECT_TRUE(level->VerifyCorrectGreenButton->active_self()) << "the buttons stay, inert";
  EXPECT_FALSE(level->PassportBackground->active_self());
  EXPECT_FALSE(game.store().has_key("money"));
  EXPECT_TRUE(level->ContinuePanel->active_self());
  EXPECT_EQ(text_of("Title"), "WELL DONE!");
  for (const auto& line : log.lines(LogLevel::Info)) EXPECT_EQ(line.find("+30"), std::string::npos);

  // Buttons after the end do nothing.
  press_green();
  press_red();
  frames(300);
  EXPECT_EQ(count_lines(LogLevel::Info, "this is Stamp_testStampGoAnimation"), 3);
}

TEST_F(Verify, WrongButtonsAndPressesBetweenCustomersDoNothing) {
  press("GamePlay");
  press_green();  // before any papers
  press_red();
  frames(125);
  EXPECT_EQ(count_lines(LogLevel::Info, "this is Stamp_testStampGoAnimation"), 0);
  ASSERT_EQ(level->verify_state(), "verified");
  for (int k = 0; k < 3; ++k) press_red();
  frames(120);
  EXPECT_FALSE(level->InvoiceRejected->active_self());
  EXPECT_FALSE(level->InvoiceAccepted->active_self());
  EXPECT_EQ(level->wrong_presses(), 3) << "each wrong press is shown";
  EXPECT_EQ(level->customer_no(), 0);
  press_green();
  frames(60 * 4 + 20);  // the desk has cleared, the next papers are not up yet
  EXPECT_EQ(level->verify_state(), "uncheck");
  press_green();
  press_red();
  frames(120);
  EXPECT_EQ(count_lines(LogLevel::Info, "this is Stamp_testStampGoAnimation"), 1);
  EXPECT_EQ(level->customer_no(), 1);
}

TEST_F(Verify, ASecondRightPressDuringTheVerdictIsIgnored) {
  start();
  press_green();
  frames(20);
  press_green();
  frames(60);
  press_green();
  through_verdict();
  EXPECT_EQ(count_lines(LogLevel::Info, "this is Stamp_testStampGoAnimation"), 1);
  EXPECT_EQ(level->customer_no(), 1) << "the next customer, not the one after";
  EXPECT_EQ(text_of("PassportName"), papers(1).CustomerPassportName);
  EXPECT_NE(level->verify_state(), "uncheck") << "the second customer's papers can be answered";
}

TEST_F(Verify, NamesThatDifferOnlyInCaseAreUnverified) {
  papers(0).CustomerPassportName = "Nora Quill";
  papers(0).CustomerInvoiceName = "nora quill";
  start();
  EXPECT_EQ(level->verify_state(), "unverified");
  press_green();
  frames(120);
  EXPECT_FALSE(level->InvoiceAccepted->active_self());
  press_red();
  frames(70);
  EXPECT_TRUE(level->InvoiceRejected->active_self());
}

TEST_F(Verify, PlayFromTheLastCustomerServesOneAndFinishes) {
  level->GamePlay(2);
  frames(125);
  EXPECT_EQ(level->customer_no(), 2);
  press_right(2);
  through_verdict();
  EXPECT_EQ(count_lines(LogLevel::Info, "game_finished"), 1);
  EXPECT_NEAR(level->Customers[0]->transform().position().z, 6.2f, 1e-4f) << "the first customer never came";
}

TEST_F(Verify, CustomersWalkOffToTheSideTheirPapersCallFor) {
  start();
  for (int i = 0; i < 2; ++i) {
    press_right(i);
    through_verdict();
  }
  EXPECT_NEAR(level->Customers[0]->transform().position().x, level->CustomerCorrectPosition->transform().position().x, 1e-3f);
  EXPECT_NEAR(level->Customers[1]->transform().position().x, level->CustomerIncorrectPosition->transform().position().x, 1e-3f);
  EXPECT_TRUE(level->Customers[0]->get<engine::Animator>()->is_in_state("male_idle_breath"));
}

TEST_F(Verify, TheContinuePanelLoadsTheNextLevel) {
  start();
  for (int i = 0; i < 3; ++i) {
    press_right(i);
    through_verdict();
  }
  press("Continue");
  frames(2);
  const int index = static_cast<int>([] {
    const auto& list = bankday::build_list_table();
    for (size_t i = 0; i < list.size(); ++i) {
      if (list[i].name == scenes::kBankVerifyScene) return i;
    }
    return size_t{0};
  }());
  const int next = index + 1 < static_cast<int>(bankday::build_list_table().size()) ? index + 1 : 1;
  EXPECT_EQ(game.active_scene_index(), next);
}

// On its way down to the invoice's corner and back up, the stamp never stands
// over the invoice's name, on an upright or a sideways phone: the name is
// what the player compares.
TEST_F(Verify, TheStampNeverPassesOverTheInvoicesName) {
  for (const glm::ivec2 shape : {glm::ivec2{390, 844}, glm::ivec2{844, 390}}) {
    SCOPED_TRACE(shape.x);
    start_on(shape);
    ASSERT_FALSE(text_of("InvoiceName").empty());
    press_right(0);
    ASSERT_TRUE(level->StampObject->get<engine::Animator>()->is_in_state("StampGoAnimation"));
    const engine::GameObject& name = object("InvoiceName");
    const auto& text = *name.get<engine::TextMesh>();
    // The name's glyphs: its width near enough from its letters, its capitals'
    // height either side of its middle.
    const float width = 0.55f * text.character_size * static_cast<float>(text.text.size());
    const float cap = text.character_size * scenes::kit::kCapHeightPerLine;
    for (int f = 0; f < 60; ++f) {
      SCOPED_TRACE(f);
      const auto [name_min, name_max] = box(name.transform(), {0.0f, -0.5f * cap, 0.0f}, {width, 0.5f * cap, 0.0f});
      for (const auto& [part, half] : kStampParts) {
        const engine::Transform& t = *level->StampObject->transform().find_child(part);
        const auto [min, max] = box(t, -half, half);
        EXPECT_FALSE(min.x < name_max.x && max.x > name_min.x && min.y < name_max.y && max.y > name_min.y) << part;
      }
      frames(1);
    }
  }
}

// The stamp waits above the counter beside the papers, whole on the screen,
// on an upright or a sideways phone: before the first verdict and back up
// after it.
TEST_F(Verify, TheStampRestsWholeOnTheScreen) {
  for (const glm::ivec2 shape : {glm::ivec2{390, 844}, glm::ivec2{844, 390}}) {
    SCOPED_TRACE(shape.x);
    start_on(shape);
    for (const char* when : {"before the verdict", "after it"}) {
      SCOPED_TRACE(when);
      for (const auto& [part, half] : kStampParts) {
        const auto [min, max] = box(*level->StampObject->transform().find_child(part), -half, half);
        EXPECT_GE(min.x, 0.0f) << part;
        EXPECT_GE(min.y, 0.0f) << part;
        EXPECT_LE(max.x, static_cast<float>(shape.x)) << part;
        EXPECT_LE(max.y, static_cast<float>(shape.y)) << part;
      }
      press_right(0);
      frames(90);
      ASSERT_TRUE(level->StampObject->get<engine::Animator>()->is_in_state("Idle") ||
                  level->StampObject->get<engine::Animator>()->normalized_time() >= 1.0f);
    }
  }
}

}  // namespace
