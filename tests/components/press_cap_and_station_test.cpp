// Keypad keys and the cashier tube station.
#include <gtest/gtest.h>

#include "components/cashier_controller.h"
#include "components/press_cap.h"
#include "platform/core/engine.h"
#include "platform/render/mesh_renderer.h"
#include "support/log_capture.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

// Outside a batch the component wakes inside add, before its roles are set, so the tests step a
// frame before they read Interactable or the colour. The white material is what an untouched key
// is compared with.
PressCap& key(engine::Engine& e, const char* name, bool enter, bool esc, int value = 0) {
  engine::GameObject& o = e.create(name);
  o.add<engine::MeshRenderer>(engine::Mesh::Box, engine::Material::lit(glm::vec4(1.0f)));
  auto& cap = o.add<PressCap>();
  cap.Enter = enter;
  cap.Esc = esc;
  cap.keyValue = value;
  return cap;
}

// Needs the MeshRenderer and material that key() gives; neither pointer is checked for null.
glm::vec4 colour_of(const PressCap& cap) { return cap.game_object().get<engine::MeshRenderer>()->material->color(); }

TEST(PressCap, OnlyEnterStartsUnusableAndDark) {
  engine::Engine e;
  PressCap& digit = key(e, "Key7", false, false, 7);
  PressCap& esc = key(e, "Esc", false, true);
  PressCap& enter = key(e, "Enter", true, false);
  PressCap& both = key(e, "Both", true, true);
  e.step(kDt);
  EXPECT_TRUE(digit.Interactable);
  EXPECT_TRUE(esc.Interactable);
  EXPECT_FALSE(enter.Interactable);
  EXPECT_FALSE(both.Interactable) << "a key with both roles is an Enter key";
  EXPECT_EQ(colour_of(enter), PressCap::kEnterDark);
  EXPECT_EQ(colour_of(both), PressCap::kEnterDark);
  EXPECT_EQ(colour_of(digit), glm::vec4(1.0f)) << "other keys keep their own colour";
  EXPECT_EQ(colour_of(esc), glm::vec4(1.0f));
}

TEST(PressCap, TheEnterColourFollowsInteractableWithinAFrame) {
  engine::Engine e;
  PressCap& enter = key(e, "Enter", true, false);
  e.step(kDt);
  // The comparison is exact, so the constants must be the same float quotients: 0xcc is 204, and
  // 204 / 255 gives 0.8.
  EXPECT_EQ(PressCap::kEnterBright, glm::vec4(0x25 / 255.0f, 0xcc / 255.0f, 0x35 / 255.0f, 1.0f));
  EXPECT_EQ(PressCap::kEnterDark, glm::vec4(0x20 / 255.0f, 0x73 / 255.0f, 0x28 / 255.0f, 1.0f));
  // Only the flag is written; the key has to notice the change by itself during the next step.
  enter.Interactable = true;
  e.step(kDt);
  EXPECT_EQ(colour_of(enter), PressCap::kEnterBright);
  enter.Interactable = false;
  e.step(kDt);
  EXPECT_EQ(colour_of(enter), PressCap::kEnterDark);
}

TEST(CashierController, RegistersWhenCreatedSoALevelCanWriteItsCheckOnItsFirstFrame) {
  engine::Engine e;
  e.begin_batch();
  auto& station = e.create("CashierController").add<Tollbrook::CashierController>();
  e.end_batch();
  // No step has run, so registering in start would be too late: it has to happen while end_batch
  // wakes the station.
  EXPECT_EQ(Tollbrook::CashierController::Instance(e).get(), &station) << "before any frame has run";
}

TEST(CashierController, InstanceReadsAbsentOnceItsSceneIsGone) {
  engine::Engine e;
  e.set_build_list({{"Station", [](engine::Engine& g) { g.create("CashierController").add<Tollbrook::CashierController>(); }},
                    {"Empty", [](engine::Engine&) {}}});
  e.load_scene_now(0);
  ASSERT_TRUE(Tollbrook::CashierController::Instance(e));
  // The second scene has no station, so the lookup must read absent instead of returning the
  // destroyed one.
  e.load_scene_now(1);
  EXPECT_FALSE(Tollbrook::CashierController::Instance(e));
}

TEST(CashierController, TheTubeShowsTheCheckAtTheCashierAndTellsWhoListensAtTheCustomer) {
  testing_support::LogCapture log;
  engine::Engine e;
  engine::GameObject& station_object = e.create("CashierController");
  auto& station = station_object.add<Tollbrook::CashierController>();
  engine::GameObject& area = e.create("drawer");
  // Switched off first, so that finding it active later can only be the work of
  // OnTubeReachedToCashier.
  area.set_active(false);
  station.check = area;
  e.step(kDt);

  // Called by name, as a bound operation is, so a missing or renamed binding fails here even if
  // the C++ method still exists.
  EXPECT_TRUE(station_object.call("OnTubeReachedToCashier"));
  EXPECT_TRUE(area.active_self());

  // No drive-through level listening: nothing changes, nothing is written.
  EXPECT_TRUE(station_object.call("OnTubeReachedToCustomer"));
  EXPECT_TRUE(station_object.call("CheckStopped"));
  EXPECT_TRUE(area.active_self());
  EXPECT_TRUE(log.warnings().empty());

  int sent = 0;
  // The connection must stay in scope, since dropping it would end the subscription and leave sent
  // at 0. The sender is the station component, not its game object.
  engine::Connection c = station.TubeReachedCustomer.subscribe([&](engine::Object* sender, const engine::EventArgs&) {
    EXPECT_EQ(sender, &station);
    ++sent;
  });
  station_object.call("OnTubeReachedToCustomer");
  EXPECT_EQ(sent, 1);

  // A check that is gone is simply not shown.
  e.destroy(area);
  // Destruction is carried out at the end of a frame, so the reference reads absent only after
  // this step.
  e.step(kDt);
  station.OnTubeReachedToCashier();
  EXPECT_FALSE(station.check);
}

}  // namespace
