/*
 * Checks that points drawn in the unit circle stay inside it and spread evenly by area, and that
 * equal seeds give equal points.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Random.h"

namespace {

TEST(RandomTest, PointsInsideTheUnitCircleCoverItEvenly) {
    engine::Random random(7);
    constexpr int kDraws = 20000;
    int quadrants[4] = {};
    int innerHalf = 0;  // within radius 1/sqrt(2): half the area
    for (int i = 0; i < kDraws; ++i) {
        float x = 0.0f;
        float y = 0.0f;
        random.InsideUnitCircle(x, y);
        ASSERT_LE(x * x + y * y, 1.0f);
        // Index 0 to 3: a negative x adds 1, a negative y adds 2, so (-0.5, -0.5) counts in
        // quadrant 3.
        ++quadrants[(x < 0.0f ? 1 : 0) + (y < 0.0f ? 2 : 0)];
        if (x * x + y * y <= 0.5f) ++innerHalf;
    }
    // 5000 expected, with 500 either way.
    for (const int count : quadrants) EXPECT_NEAR(count, kDraws / 4, kDraws / 40);
    EXPECT_NEAR(innerHalf, kDraws / 2, kDraws / 40);
}

TEST(RandomTest, TheSameSeedDrawsTheSameCirclePoints) {
    engine::Random a(99);
    engine::Random b(99);
    for (int i = 0; i < 50; ++i) {
        float ax = 0, ay = 0, bx = 0, by = 0;
        a.InsideUnitCircle(ax, ay);
        b.InsideUnitCircle(bx, by);
        ASSERT_EQ(ax, bx);
        ASSERT_EQ(ay, by);
    }
}

}  // namespace
