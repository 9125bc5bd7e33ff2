#include <gtest/gtest.h>

#include "engine/ui/PointerInput.h"
#include "tests/support/WorldFixture.h"

namespace {

using PointerInputTest = testing_support::WorldFixture;

TEST_F(PointerInputTest, TouchCountHoldsPressedPointersAndSimulatedFingers) {
    auto& input = engine::PointerInput::Of(*world);
    EXPECT_EQ(&input, &engine::PointerInput::Of(*world));
    input.Press(0, {10.0f, 10.0f});
    input.Press(3, {20.0f, 10.0f});
    input.Press(3, {30.0f, 10.0f});  // already down: ignored
    EXPECT_EQ(input.touchCount(), 2);
    input.SetSimulatedTouches(3);
    EXPECT_EQ(input.touchCount(), 5);
    input.Release(0, {10.0f, 10.0f});
    input.Release(7, {10.0f, 10.0f});  // never pressed: ignored
    EXPECT_EQ(input.touchCount(), 4);
    EXPECT_FALSE(input.IsPressed(0));
    EXPECT_TRUE(input.IsPressed(3));
    input.SetSimulatedTouches(-2);
    EXPECT_EQ(input.touchCount(), 1);
}

}  // namespace
