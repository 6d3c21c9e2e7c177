// Pointer events on colliders: a press raises enter then down on the collider
// under it; a held finger sliding onto a collider raises enter only.
#include "physics_fixture.h"
#include "platform/render/camera.h"

namespace physics_test {
namespace {

using Log = std::vector<std::string>;

class PointerTest : public PhysicsTest {
 protected:
  // A camera 10 units in front of three boxes on the z = 0 plane.
  void SetUp() override {
    GameObject& cam = engine.create("Main Camera");
    cam.tag = "MainCamera";
    cam.transform().local_position = {0, 0, -10};
    camera = &cam.add<engine::Camera>();
    for (auto [name, x] : {std::pair{"left", -3.0f}, std::pair{"middle", 0.0f}, std::pair{"right", 3.0f}}) {
      record(box(name, {x, 0, 0}, glm::vec3(1.0f)));
    }
  }
  glm::vec2 screen(glm::vec3 world) const { return glm::vec2(camera->world_to_screen(world)); }
  glm::vec2 on(const char* name) const { return screen(engine.find(name)->transform().position()); }
  glm::vec2 empty() const { return screen({-1.5f, 0, 0}); }  // between left and middle
  void frame() { engine.step(kFrame); }

  engine::Camera* camera = nullptr;
};

TEST_F(PointerTest, TapRaisesEnterThenDownOnce) {
  engine.pointer().push_down(on("middle"));
  frame();
  EXPECT_EQ(take(), (Log{"middle enter", "middle down"}));
  frame();  // held still over it: nothing new
  engine.pointer().push_up(on("middle"));
  frame();
  frame();
  EXPECT_TRUE(take().empty());
  // A second tap is a second press; a press and release in one frame too.
  engine.pointer().push_down(on("middle"));
  engine.pointer().push_up(on("middle"));
  frame();
  frame();
  EXPECT_EQ(take(), (Log{"middle enter", "middle down"}));
}

TEST_F(PointerTest, SlidingOntoCollidersRaisesEnterOnly) {
  engine.pointer().push_down(empty());
  frame();
  EXPECT_TRUE(take().empty());
  engine.pointer().push_move(on("left"));
  frame();
  EXPECT_EQ(take(), (Log{"left enter"}));
  engine.pointer().push_move(on("left") + glm::vec2(5, 5));  // still on it
  frame();
  EXPECT_TRUE(take().empty());
  engine.pointer().push_move(empty());
  engine.pointer().push_move(on("left"));  // off and back within one frame
  frame();
  EXPECT_EQ(take(), (Log{"left enter"}));
  engine.pointer().push_up(on("left"));
  frame();
  EXPECT_TRUE(take().empty());
}

TEST_F(PointerTest, QuickSlideAcrossIsNotMissed) {
  // From left of "left" to right of "right" in one move: the slide passes over
  // all three, in order.
  engine.pointer().push_down(screen({-6, 0, 0}));
  frame();
  engine.pointer().push_move(screen({6, 0, 0}));
  frame();
  EXPECT_EQ(take(), (Log{"left enter", "middle enter", "right enter"}));
}

TEST_F(PointerTest, NoEventsWithoutAPressedPointer) {
  // A hovering pointer (a mouse) raises nothing.
  engine.pointer().push_move(on("middle"));
  frame();
  engine.pointer().push_move(on("right"));
  frame();
  EXPECT_TRUE(take().empty());
}

TEST_F(PointerTest, NearestColliderUnderThePointerAndLayers) {
  // A box in front of "middle" takes the press; on IgnoreRaycast it does not.
  GameObject& front = box("front", {0, 0, -2}, glm::vec3(0.5f));
  record(front);
  engine.pointer().push_down(on("middle"));
  frame();
  engine.pointer().push_up(on("middle"));
  frame();
  EXPECT_EQ(take(), (Log{"front enter", "front down"}));
  front.layer = engine::Layers::IgnoreRaycast;
  engine.pointer().push_down(on("middle"));
  frame();
  EXPECT_EQ(take(), (Log{"middle enter", "middle down"}));
}

TEST_F(PointerTest, ColliderMovingUnderAStillFinger) {
  engine.pointer().push_down(empty());
  frame();
  engine.find("left")->transform().local_position = {-1.5f, 0, 0};
  frame();
  EXPECT_EQ(take(), (Log{"left enter"}));
}

}  // namespace
}  // namespace physics_test
