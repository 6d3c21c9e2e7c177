#include <gtest/gtest.h>

#include <vector>

#include "platform/input/pointer.h"
#include "platform/input/pointer_router.h"

using engine::Pointer;
using engine::PointerRouter;
using glm::vec2;

namespace {

struct RouterTest : ::testing::Test {
  Pointer pointer;
  PointerRouter router{pointer};
};

}  // namespace

TEST_F(RouterTest, TapIsOnePressAndOneReleaseInScreenPixels) {
  router.set_scale(vec2(2.0f));  // devicePixelRatio 2
  router.down(7, vec2(100, 50));
  router.up(7, vec2(101, 51));
  pointer.sample();
  EXPECT_TRUE(pointer.pressed());
  EXPECT_EQ(pointer.position(), vec2(200, 100));
  pointer.sample();
  EXPECT_TRUE(pointer.released());
  EXPECT_EQ(pointer.position(), vec2(202, 102));
  pointer.sample();
  EXPECT_FALSE(pointer.pressed() || pointer.held() || pointer.released());
  EXPECT_FALSE(router.following());
}

TEST_F(RouterTest, EveryMoveOfAFrameIsInThePath) {
  router.down(1, vec2(0, 0));
  pointer.sample();
  for (int i = 1; i <= 5; ++i) router.move(1, vec2(10.0f * i, 0));
  pointer.sample();
  const std::vector<vec2> expected{{0, 0}, {10, 0}, {20, 0}, {30, 0}, {40, 0}, {50, 0}};
  EXPECT_EQ(pointer.path(), expected);
}

TEST_F(RouterTest, OtherFingersAreIgnoredUntilTheFirstLifts) {
  router.down(1, vec2(10, 10));
  router.down(2, vec2(500, 500));  // second finger
  router.move(2, vec2(600, 600));
  router.up(2, vec2(600, 600));
  pointer.sample();
  EXPECT_TRUE(pointer.pressed());
  pointer.sample();
  EXPECT_TRUE(pointer.held());
  EXPECT_EQ(pointer.position(), vec2(10, 10));

  router.down(3, vec2(300, 300));  // a third finger while the first is still down
  router.up(1, vec2(12, 12));
  router.move(3, vec2(310, 310));   // went down while another was followed: stays ignored
  pointer.sample();
  EXPECT_TRUE(pointer.released());
  EXPECT_EQ(pointer.position(), vec2(12, 12));

  router.down(4, vec2(40, 40));  // all free again: the next finger down is followed
  pointer.sample();
  EXPECT_TRUE(pointer.pressed());
  EXPECT_EQ(pointer.position(), vec2(40, 40));

  // Only the followed fingers reached the pointer: 1 and 4 down, 1 up.
  EXPECT_EQ(router.forwarded().downs, 2);
  EXPECT_EQ(router.forwarded().ups, 1);
  EXPECT_EQ(router.forwarded().moves, 0);
}

TEST_F(RouterTest, CancelReleasesWhereTheContactWasLastSeen) {
  router.down(1, vec2(10, 10));
  router.move(1, vec2(20, 30));
  router.cancel(2);  // not the followed contact
  pointer.sample();
  router.cancel(1);
  pointer.sample();
  EXPECT_TRUE(pointer.released());
  EXPECT_EQ(pointer.position(), vec2(20, 30));
  EXPECT_FALSE(router.following());
}

TEST_F(RouterTest, HoverMovesOnlyAnIdlePointer) {
  router.hover(vec2(5, 5));
  pointer.sample();
  EXPECT_EQ(pointer.position(), vec2(5, 5));
  EXPECT_FALSE(pointer.held());
  router.down(1, vec2(50, 50));
  router.hover(vec2(90, 90));  // a mouse hovering while a finger is down
  pointer.sample();
  EXPECT_EQ(pointer.position(), vec2(50, 50));
}
