#include "platform/ui/ui_input.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"

using namespace engine;

namespace {

struct Counter : Component {
  int hits = 0;
  Counter() { bind("Hit", [this] { ++hits; }); }
};

// Screen UI built in pixels (no scaler: one canvas unit is one pixel).
struct UiFixture : ::testing::Test {
  Engine e;
  const float dt = 1.0f / 60.0f;

  GameObject& canvas(const std::string& name, int sort_order) {
    GameObject& o = e.create(name);
    o.add<Canvas>().sort_order = sort_order;
    return o;
  }
  // An image at (x, y) from its parent's top left, w by h.
  GameObject& image(const std::string& name, GameObject& parent, float x, float y, float w, float h) {
    GameObject& o = e.create(name, &parent);
    o.add<RectTransform>().place({0.0f, 0.0f}, {x, y}, {w, h}, {0.0f, 0.0f});
    o.add<Image>(glm::vec4(1.0f));
    return o;
  }
  std::vector<std::string> names_at(glm::vec2 p) {
    std::vector<std::string> out;
    for (GameObject* o : ui_elements_at(e, p)) out.push_back(o->name);
    return out;
  }
  void tap(glm::vec2 down, glm::vec2 up) {
    e.pointer().push_down(down);
    e.step(dt);
    e.pointer().push_up(up);
    e.step(dt);
  }
};

TEST_F(UiFixture, ElementsUnderAPointComeTopmostFirst) {
  // Created first but sorted above: the overlay canvas wins over scene order.
  GameObject& top = canvas("Top", 5);
  image("overlay", top, 100, 100, 50, 50);
  GameObject& main = canvas("Main", 0);
  GameObject& back = image("back", main, 0, 0, 400, 400);
  image("child", back, 100, 100, 100, 100);  // child of back: drawn over it
  image("front", main, 50, 50, 200, 200);    // later sibling of back: over back and its child

  EXPECT_EQ(names_at({120, 120}), (std::vector<std::string>{"overlay", "front", "child", "back"}));
  EXPECT_EQ(names_at({220, 220}), (std::vector<std::string>{"front", "back"}));
  EXPECT_EQ(names_at({390, 390}), (std::vector<std::string>{"back"}));
  EXPECT_TRUE(names_at({500, 500}).empty());

  // Equal sort orders: the canvas later in the scene draws on top.
  GameObject& late = canvas("Late", 0);
  image("late", late, 380, 380, 40, 40);
  EXPECT_EQ(names_at({390, 390}), (std::vector<std::string>{"late", "back"}));
}

TEST_F(UiFixture, InactiveDisabledAndNonTargetElementsAreLeftOut) {
  struct Case {
    const char* what;
    std::function<void(GameObject& element, GameObject& canvas_object)> change;
  };
  const std::vector<Case> cases = {
      {"object inactive", [](GameObject& el, GameObject&) { el.set_active(false); }},
      {"parent inactive", [](GameObject& el, GameObject&) { el.transform().parent()->game_object().set_active(false); }},
      {"graphic disabled", [](GameObject& el, GameObject&) { el.get<Image>()->set_enabled(false); }},
      {"not a raycast target", [](GameObject& el, GameObject&) { el.get<Image>()->raycast_target = false; }},
      {"canvas disabled", [](GameObject&, GameObject& c) { c.get<Canvas>()->set_enabled(false); }},
  };
  for (const Case& c : cases) {
    GameObject& root = canvas("Canvas", 0);
    GameObject& holder = image("holder", root, 0, 0, 1000, 1000);
    holder.get<Image>()->raycast_target = false;
    GameObject& el = image("el", holder, 10, 10, 100, 100);
    ASSERT_EQ(names_at({50, 50}), std::vector<std::string>{"el"}) << c.what;
    c.change(el, root);
    EXPECT_TRUE(names_at({50, 50}).empty()) << c.what;
    e.destroy(root);
    e.step(dt);
  }
}

TEST_F(UiFixture, TextLabelsDoNotCatchThePointerButImagesDo) {
  GameObject& root = canvas("Canvas", 0);
  GameObject& label = e.create("label", &root);
  label.add<RectTransform>().place({0, 0}, {0, 0}, {300, 100}, {0, 0});
  label.add<Text>("Hello");
  e.pointer().push_move({50, 50});
  e.step(dt);
  EXPECT_FALSE(pointer_over_ui(e));

  image("panel", root, 0, 0, 300, 100);
  EXPECT_TRUE(pointer_over_ui(e));
  e.pointer().push_move({400, 50});
  e.step(dt);
  EXPECT_FALSE(pointer_over_ui(e));
}

TEST_F(UiFixture, ATapOnAButtonClicksItOnce) {
  GameObject& target = e.create("Target");
  auto& counter = target.add<Counter>();
  GameObject& root = canvas("Canvas", 0);
  GameObject& button = image("Button", root, 100, 100, 200, 80);
  button.add<Button>().bind_click(target, "Hit");
  GameObject& icon = image("Icon", button, 10, 10, 40, 40);  // a child graphic: taps bubble to the button
  (void)icon;
  image("Elsewhere", root, 600, 600, 100, 100);

  tap({150, 130}, {160, 140});
  EXPECT_EQ(counter.hits, 1);
  tap({115, 115}, {115, 115});  // on the icon
  EXPECT_EQ(counter.hits, 2);

  // Pressed on the button, released elsewhere, or the other way round: no click.
  tap({150, 130}, {650, 650});
  tap({650, 650}, {150, 130});
  tap({150, 130}, {1500, 900});
  EXPECT_EQ(counter.hits, 2);

  // Away and back before the release, whether the press moved on within its
  // own frame or on a later one: still a click.
  for (bool same_frame : {true, false}) {
    e.pointer().push_down({150, 130});
    if (!same_frame) e.step(dt);
    e.pointer().push_move({900, 900});
    e.step(dt);
    e.pointer().push_move({150, 130});
    e.pointer().push_up({150, 130});
    e.step(dt);
    e.step(dt);
  }
  EXPECT_EQ(counter.hits, 4);
}

TEST_F(UiFixture, CoveredOrNonInteractableButtonsDoNotClick) {
  GameObject& target = e.create("Target");
  auto& counter = target.add<Counter>();
  GameObject& root = canvas("Canvas", 0);
  GameObject& button_object = image("Button", root, 100, 100, 200, 80);
  auto& button = button_object.add<Button>();
  button.bind_click(target, "Hit");
  GameObject& cover = image("Cover", root, 100, 100, 50, 80);  // later sibling over the left part

  tap({120, 120}, {120, 120});
  EXPECT_EQ(counter.hits, 0);
  tap({250, 120}, {250, 120});
  EXPECT_EQ(counter.hits, 1);

  cover.get<Image>()->raycast_target = false;  // the cover no longer catches the pointer
  tap({120, 120}, {120, 120});
  EXPECT_EQ(counter.hits, 2);

  button.interactable = false;
  tap({250, 120}, {250, 120});
  EXPECT_EQ(counter.hits, 2);
  button.interactable = true;
  button.set_enabled(false);
  tap({250, 120}, {250, 120});
  EXPECT_EQ(counter.hits, 2);
}

TEST_F(UiFixture, ButtonsFollowTheCanvasScaler) {
  GameObject& target = e.create("Target");
  auto& counter = target.add<Counter>();
  GameObject& root = canvas("Canvas", 0);
  root.add<CanvasScaler>().reference_resolution = {960, 540};  // half the 1920x1080 screen: scale 2
  GameObject& button = image("Button", root, 100, 100, 100, 50);
  button.add<Button>().bind_click(target, "Hit");
  GameObject& badge = e.create("Badge", &button);  // no RectTransform: fills its parent
  badge.add<Image>();
  GameObject& dot = image("Dot", badge, 10, 5, 20, 20);
  EXPECT_TRUE(names_at({150, 120}).empty());  // where it would be unscaled
  tap({300, 250}, {390, 290});
  EXPECT_EQ(counter.hits, 1);

  // The draw list lays out the same rects as each element's own screen_rect.
  const auto items = ui_draw_list(e);
  ASSERT_EQ(items.size(), 3u);
  const GameObject* expected[] = {&button, &badge, &dot};
  for (size_t i = 0; i < items.size(); ++i) {
    EXPECT_EQ(&items[i].graphic->game_object(), expected[i]);
    EXPECT_EQ(items[i].rect.min, ui_screen_rect(*expected[i]).min);
    EXPECT_EQ(items[i].rect.max, ui_screen_rect(*expected[i]).max);
    EXPECT_EQ(items[i].canvas, root.get<Canvas>());
  }
  EXPECT_EQ(items[2].rect.min, glm::vec2(220, 210));
  EXPECT_EQ(items[2].rect.max, glm::vec2(260, 250));
}

}  // namespace

// Enter and Space click the topmost confirm_key button that a tap at its
// centre would reach, and take the key; a key no button takes stays for the
// level to read.
TEST_F(UiFixture, EnterAndSpacePressTheTopmostConfirmButtonAsATapWould) {
  GameObject& target = e.create("Target");
  auto& counter = target.add<Counter>();
  auto& other = e.create("Other").add<Counter>();
  GameObject& root = canvas("Canvas", 0);
  GameObject& plain = image("Plain", root, 500, 100, 200, 80);
  plain.add<Button>().bind_click(other.game_object(), "Hit");
  GameObject& start_object = image("Start", root, 100, 100, 200, 80);
  auto& start = start_object.add<Button>();
  start.bind_click(target, "Hit");
  start.confirm_key = true;
  GameObject& cover = image("Cover", root, 150, 100, 100, 80);  // over the button's centre
  cover.set_active(false);
  auto press = [&](KeyCode key) {
    e.keyboard().push(key);
    e.step(dt);
    return e.keyboard().key();  // what is left for the level
  };
  EXPECT_EQ(press(KeyCode::Enter), std::nullopt);
  EXPECT_EQ(press(KeyCode::Space), std::nullopt);
  EXPECT_EQ(counter.hits, 2);
  EXPECT_EQ(press(KeyCode::D5), KeyCode::D5) << "a digit is no confirm";
  EXPECT_EQ(counter.hits, 2);

  cover.set_active(true);
  EXPECT_EQ(press(KeyCode::Enter), KeyCode::Enter) << "covered: a tap at its centre would not reach it";
  cover.set_active(false);
  start.interactable = false;
  EXPECT_EQ(press(KeyCode::Enter), KeyCode::Enter);
  start.interactable = true;
  start_object.set_active(false);
  EXPECT_EQ(press(KeyCode::Enter), KeyCode::Enter) << "hidden";
  EXPECT_EQ(counter.hits, 2);
  EXPECT_EQ(other.hits, 0) << "a button without confirm_key never answers a key";

  // Two shown: the topmost (the later in draw order) is pressed.
  start_object.set_active(true);
  GameObject& upper_object = image("Upper", root, 100, 300, 200, 80);
  auto& upper = upper_object.add<Button>();
  upper.bind_click(other.game_object(), "Hit");
  upper.confirm_key = true;
  press(KeyCode::Enter);
  EXPECT_EQ(other.hits, 1);
  EXPECT_EQ(counter.hits, 2);
}
