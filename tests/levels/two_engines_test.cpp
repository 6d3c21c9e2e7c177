// Two games in one process: each engine keeps its own class-wide instances,
// signing pens and sprites, so one game never reaches into the other.
#include <gtest/gtest.h>

#include <functional>
#include <string_view>
#include <vector>

#include "app/game_setup.h"
#include "components/cashier_controller.h"
#include "components/drive_thru_drawer.h"
#include "components/signature_pen.h"
#include "frame/static_data_manager.h"
#include "levels/teller/bank_verify.h"
#include "levels/teller/drive_thru.h"
#include "platform/core/engine.h"
#include "platform/draw/drawing_canvas.h"
#include "platform/render/sprite.h"
#include "scenes/atm_scene.h"
#include "scenes/bank_verify_scene.h"
#include "scenes/boot_scene.h"
#include "scenes/drive_thru_scene.h"
#include "scenes/showcase.h"
#include "scenes/sign_contract_scene.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;
// Has to differ from the names of the game's own scenes, as scenes are loaded by name here.
constexpr std::string_view kProgressScene = "Progress";

// A game in an engine, with one more scene holding the progress manager
// (the game's own scenes reach it through its class-wide calls only).
struct Game {
  // Each Game owns a whole engine, so two of them side by side share only what is global to the
  // process.
  engine::Engine engine;
  Game() {
    bankday::setup_game(engine);
    engine.add_extra_scene(
        {std::string(kProgressScene), [](engine::Engine& e) { e.create("Progress").add<StaticDataManager>(); }});
  }
  void load(std::string_view scene) {
    // A failed assertion here leaves load() alone and the calling test runs on, so the tests check
    // the instances they fetch before using them.
    ASSERT_TRUE(engine.load_scene_now(scene)) << scene;
    engine.step(kDt);
  }
};

using Lookup = std::function<const engine::Component*(const engine::Engine&)>;

TEST(TwoEngines, EachEngineKeepsItsOwnInstances) {
  struct Slot {
    const char* what;
    std::string_view scene;
    Lookup instance;
  };
  // The tube station is listed twice because two different scenes bring one along, and each must
  // fill the slot of its own engine.
  const Slot slots[] = {
      {"the drive-through", scenes::kDriveThruScene,
       [](const engine::Engine& e) { return Tollbrook::DriveThruMgr::Instance(e).get(); }},
      {"the drive-through's tube station", scenes::kDriveThruScene,
       [](const engine::Engine& e) { return Tollbrook::CashierController::Instance(e).get(); }},
      {"the ATM's tube station", scenes::kAtmScene,
       [](const engine::Engine& e) { return Tollbrook::CashierController::Instance(e).get(); }},
      {"the contract's signing desk", scenes::kSignContractScene,
       [](const engine::Engine& e) { return Tollbrook::DriveThruDrawer::Instance(e).get(); }},
      {"the verification", scenes::kBankVerifyScene,
       [](const engine::Engine& e) { return Tollbrook::BankVerify::Instance(e).get(); }},
      {"the progress manager", kProgressScene, [](const engine::Engine& e) { return StaticDataManager::Instance(e).get(); }},
  };
  for (const Slot& slot : slots) {
    SCOPED_TRACE(slot.what);
    // New engines for every slot, so nothing loaded for the previous kind can stand in for this
    // one.
    Game a, b;
    a.load(slot.scene);
    const engine::Component* in_a = slot.instance(a.engine);
    ASSERT_NE(in_a, nullptr);
    EXPECT_EQ(&in_a->engine(), &a.engine);
    // Must come before b loads the scene: only now would an instance shared by the whole process
    // show up as a non-null result in b.
    EXPECT_EQ(slot.instance(b.engine), nullptr) << "the other engine has loaded nothing of the kind";

    b.load(slot.scene);
    const engine::Component* in_b = slot.instance(b.engine);
    ASSERT_NE(in_b, nullptr);
    EXPECT_EQ(&in_b->engine(), &b.engine);
    // A slot common to both engines would now hold b's instance.
    EXPECT_EQ(slot.instance(a.engine), in_a) << "the later one does not take the first engine's slot";

    // Replacing a's scene ends the life of in_a, so from here on that pointer is neither read nor
    // compared.
    a.load(scenes::kBootScene);
    EXPECT_EQ(slot.instance(a.engine), nullptr) << "gone with its scene";
    EXPECT_EQ(slot.instance(b.engine), in_b) << "the other engine's stays";
  }
}

TEST(TwoEngines, EachEngineCountsOnlyItsOwnSigningPens) {
  Game a, b;
  a.load(scenes::kDriveThruScene);
  b.load(scenes::kAtmScene);
  // Both the level manager and the desk convert to SignaturePen, so each scene contributes exactly
  // one pen, of a different kind.
  Tollbrook::SignaturePen* level = Tollbrook::DriveThruMgr::Instance(a.engine).get();
  Tollbrook::SignaturePen* desk = Tollbrook::DriveThruDrawer::Instance(b.engine).get();
  ASSERT_TRUE(level && desk);
  // Compares the whole list, so a pen of the other engine fails the test even when the expected
  // one is present.
  EXPECT_EQ(Tollbrook::SignaturePen::live(a.engine), std::vector<Tollbrook::SignaturePen*>{level});
  EXPECT_EQ(Tollbrook::SignaturePen::live(b.engine), std::vector<Tollbrook::SignaturePen*>{desk});
  b.load(scenes::kBootScene);
  EXPECT_TRUE(Tollbrook::SignaturePen::live(b.engine).empty());
  EXPECT_EQ(Tollbrook::SignaturePen::live(a.engine).size(), 1u);
}

TEST(TwoEngines, EachEngineKeepsItsOwnSprites) {
  Game a, b;
  a.load(scenes::kBankVerifyScene);
  b.load(scenes::kBootScene);
  // The scene that uses this sprite is loaded in a alone, so finding it in b would mean a common
  // sprite table.
  EXPECT_TRUE(engine::Sprites::of(a.engine).contains(Tollbrook::BankVerify::kCorrectInvoice));
  EXPECT_FALSE(engine::Sprites::of(b.engine).contains(Tollbrook::BankVerify::kCorrectInvoice));

  // The same scene in both: one canvas picture each under the same path.
  a.load(scenes::kShowcaseScene);
  b.load(scenes::kShowcaseScene);
  const engine::DrawingCanvas* canvas = a.engine.find_first<engine::DrawingCanvas>();
  ASSERT_NE(canvas, nullptr);
  // Read from a's canvas but used for both engines: the check is worth something only because the
  // same path names a picture in each.
  const std::string path = canvas->texture();
  engine::Image8* ink_a = engine::Sprites::of(a.engine).modify(path);
  engine::Image8* ink_b = engine::Sprites::of(b.engine).modify(path);
  ASSERT_TRUE(ink_a && ink_b);
  // Different addresses alone do not prove separate pixels, so a's picture is also filled with
  // blue and a pixel of b's is read back.
  EXPECT_NE(ink_a, ink_b);
  engine::fill(*ink_a, glm::vec4(0, 0, 1, 1));
  EXPECT_NE(ink_b->pixel(0, 0), glm::vec4(0, 0, 1, 1)) << "ink in one game is not in the other";

  // Unloading the canvas in one game removes its picture there only.
  a.load(scenes::kBootScene);
  // From here ink_a may no longer be used, as its picture has been removed; the checks go by path
  // instead.
  EXPECT_FALSE(engine::Sprites::of(a.engine).contains(path));
  EXPECT_TRUE(engine::Sprites::of(b.engine).contains(path));
}

}  // namespace
