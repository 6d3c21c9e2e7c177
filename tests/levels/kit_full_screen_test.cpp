// The heads-up full-screen control: it says how the display stands, asks for
// the other way when tapped, and where the display cannot switch (headless,
// an installed app the system opened full screen) it shows nothing yet still
// takes its taps, so the same taps play the same game on every platform (a
// recording from a phone's browser replays headless).
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "components/full_screen_toggle.h"
#include "levels/cash/money_sorting.h"
#include "platform/core/display.h"
#include "platform/ui/ui_input.h"
#include "scenes/money_sorting_scene.h"
#include "support/level_fixture.h"

namespace {

// A display that answers as a platform would, and notes what it was asked.
class FakeDisplay : public engine::Display {
 public:
  bool switchable = true;
  bool full = false;
  std::vector<bool> asked;

  bool can_switch() const override { return switchable; }
  bool full_screen() const override { return full; }
  void set_full_screen(bool on) override { asked.push_back(on); }
};

class KitFullScreen : public testing_support::LevelTest {
 protected:
  // The display goes in before the level loads, as the window or page does.
  FakeDisplay& use_display(bool switchable) {
    auto display = std::make_unique<FakeDisplay>();
    display->switchable = switchable;
    FakeDisplay& kept = *display;
    game.set_display(std::move(display));
    return kept;
  }
  const engine::GameObject& control() {
    const engine::GameObject* found = game.find("ToggleFullScreen");
    EXPECT_NE(found, nullptr);
    return *found;
  }
  const FullScreenToggle& toggle() { return *control().get<FullScreenToggle>(); }
  // How many of the marks that offer to enter (or to leave) full screen are drawn.
  int drawn_marks(const char* name) {
    int drawn = 0;
    for (const engine::Image* mark : game.find(name)->get_all_in_children<engine::Image>()) drawn += mark->enabled();
    return drawn;
  }
  float background_alpha() { return control().get<engine::Image>()->color.a; }
};

TEST_F(KitFullScreen, SaysHowTheDisplayStandsAndAsksForTheOtherWay) {
  FakeDisplay& display = use_display(true);
  ASSERT_NE(load_level<MoneySorting_GameManager>(scenes::kMoneySortingScene), nullptr);
  const glm::vec2 at = screen(control());
  EXPECT_LT(at.x, game.screen_size().x * 0.35f) << "at the top, beside the money";
  EXPECT_LT(at.y, game.screen_size().y * 0.15f);
  EXPECT_FALSE(toggle().shows_full_screen());
  EXPECT_EQ(drawn_marks("EnterFullScreen"), 8);
  EXPECT_EQ(drawn_marks("LeaveFullScreen"), 0);
  EXPECT_GT(background_alpha(), 0.5f);

  tap(at);
  EXPECT_EQ(display.asked, std::vector<bool>{true});
  display.full = true;  // the platform answers on a later frame
  frames(1);
  EXPECT_TRUE(toggle().shows_full_screen());
  EXPECT_EQ(drawn_marks("EnterFullScreen"), 0);
  EXPECT_EQ(drawn_marks("LeaveFullScreen"), 8);

  tap(at);
  EXPECT_EQ(display.asked, (std::vector<bool>{true, false}));
  // Left some other way (a phone's back gesture): the marks follow.
  display.full = false;
  frames(1);
  EXPECT_FALSE(toggle().shows_full_screen());
  EXPECT_EQ(drawn_marks("EnterFullScreen"), 8);
}

TEST_F(KitFullScreen, WhereTheDisplayCannotSwitchItShowsNothingAndAsksNothing) {
  FakeDisplay& display = use_display(false);
  ASSERT_NE(load_level<MoneySorting_GameManager>(scenes::kMoneySortingScene), nullptr);
  EXPECT_FALSE(toggle().shown());
  EXPECT_EQ(drawn_marks("EnterFullScreen") + drawn_marks("LeaveFullScreen"), 0);
  EXPECT_EQ(background_alpha(), 0.0f);
  // Still the topmost thing under a finger there, as where it shows: a tap
  // on it never reaches the level below on one platform and not another.
  const glm::vec2 at = screen(control());
  const std::vector<engine::GameObject*> under = engine::ui_elements_at(game, at);
  ASSERT_FALSE(under.empty());
  EXPECT_EQ(under.front(), &control());
  tap(at);
  EXPECT_TRUE(display.asked.empty());
  // An installed app opened full screen by the system, later a page that can switch again.
  display.switchable = true;
  frames(1);
  EXPECT_TRUE(toggle().shown());
  EXPECT_EQ(drawn_marks("EnterFullScreen"), 8);
  EXPECT_GT(background_alpha(), 0.5f);
}

// The same taps, one of them on the control, end in the same scene whether
// the display can switch or not: a recording from a phone's browser replays
// headless to the same hash.
}  // namespace
