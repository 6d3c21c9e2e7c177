/*
 * Checks that a newly made engine has counted no frames.
 */
#include <gtest/gtest.h>
#include "platform/core/engine.h"
TEST(Smoke, Builds) { engine::Engine e; EXPECT_EQ(e.frame(), 0); }
