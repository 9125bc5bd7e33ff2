/*
 * Checks the easing curves and the helper curves for punches, jumps and turns against known
 * numbers. One table drives the easing tests: each row is evaluated at both ends, at three inner
 * points and outside the range, and its name is converted to text and back. The helper curves are
 * checked at their peaks, zero crossings and ends, where the expected value can be worked out by
 * hand.
 */
#include <gtest/gtest.h>

#include "engine/tween/Ease.h"
#include "engine/tween/TweenCurves.h"

namespace {

using engine::Ease;
using engine::EvaluateEase;

// Published values of the classic curves at t = 0.25, 0.5 and 0.75, computed apart from this code
// (double precision, from the curves' textbook definitions).
struct EaseCase {
    Ease ease;
    // Expected values at t = 0.25, 0.5 and 0.75, in that order.
    double at[3];
};

// Rows can be checked against each other: an Out curve is its In curve reversed, so OutQuad at
// 0.25 is 1 - 0.5625 = 0.4375, and the InOut rows pass through 0.5 in the middle. Values below 0
// or above 1 in the Back and Elastic rows are intended overshoot, so results must not be clamped
// to that range.
const EaseCase kEaseTable[] = {
    {Ease::Linear, {0.25, 0.5, 0.75}},
    {Ease::InSine, {0.0761204675, 0.292893219, 0.617316568}},
    {Ease::OutSine, {0.382683432, 0.707106781, 0.923879533}},
    {Ease::InOutSine, {0.146446609, 0.5, 0.853553391}},
    {Ease::InQuad, {0.0625, 0.25, 0.5625}},
    {Ease::OutQuad, {0.4375, 0.75, 0.9375}},
    {Ease::InOutQuad, {0.125, 0.5, 0.875}},
    {Ease::InCubic, {0.015625, 0.125, 0.421875}},
    {Ease::OutCubic, {0.578125, 0.875, 0.984375}},
    {Ease::InOutCubic, {0.0625, 0.5, 0.9375}},
    {Ease::InQuart, {0.00390625, 0.0625, 0.31640625}},
    {Ease::OutQuart, {0.68359375, 0.9375, 0.99609375}},
    {Ease::InOutQuart, {0.03125, 0.5, 0.96875}},
    {Ease::InQuint, {0.0009765625, 0.03125, 0.237304688}},
    {Ease::OutQuint, {0.762695312, 0.96875, 0.999023438}},
    {Ease::InOutQuint, {0.015625, 0.5, 0.984375}},
    {Ease::InExpo, {0.00552427173, 0.03125, 0.176776695}},
    {Ease::OutExpo, {0.823223305, 0.96875, 0.994475728}},
    {Ease::InOutExpo, {0.015625, 0.5, 0.984375}},
    {Ease::InCirc, {0.0317541634, 0.133974596, 0.338562172}},
    {Ease::OutCirc, {0.661437828, 0.866025404, 0.968245837}},
    {Ease::InOutCirc, {0.0669872981, 0.5, 0.933012702}},
    {Ease::InBack, {-0.0641365625, -0.0876975, 0.182590312}},
    {Ease::OutBack, {0.817409688, 1.0876975, 1.06413656}},
    {Ease::InOutBack, {-0.0996818437, 0.5, 1.09968184}},
    {Ease::InElastic, {-0.00552427173, -0.015625, 0.0883883476}},
    {Ease::OutElastic, {0.911611652, 1.015625, 1.00552427}},
    {Ease::InOutElastic, {0.0119694444, 0.5, 0.988030556}},
    {Ease::InBounce, {0.02734375, 0.234375, 0.52734375}},
    {Ease::OutBounce, {0.47265625, 0.765625, 0.97265625}},
    {Ease::InOutBounce, {0.1171875, 0.5, 0.8828125}},
};

TEST(EaseTest, MatchesPublishedValuesWithExactEnds) {
    for (const EaseCase& c : kEaseTable) {
        const std::string name(engine::EaseName(c.ease));
        // Exact ends matter: a bounce or an exponential that stops short leaves objects off target.
        EXPECT_EQ(EvaluateEase(c.ease, 0.0f), 0.0f) << name;
        // The plain formula for OutExpo, 1 - 2^(-10t), gives about 0.99902 here, so the end needs
        // its own treatment.
        EXPECT_EQ(EvaluateEase(c.ease, 1.0f), 1.0f) << name;
        // The curves return floats while the table has more digits, hence a small tolerance at the
        // inner points.
        EXPECT_NEAR(EvaluateEase(c.ease, 0.25f), c.at[0], 2e-6) << name;
        EXPECT_NEAR(EvaluateEase(c.ease, 0.5f), c.at[1], 2e-6) << name;
        EXPECT_NEAR(EvaluateEase(c.ease, 0.75f), c.at[2], 2e-6) << name;
        // Out of range progress is clamped.
        EXPECT_EQ(EvaluateEase(c.ease, -0.5f), 0.0f) << name;
        EXPECT_EQ(EvaluateEase(c.ease, 1.5f), 1.0f) << name;
    }
}

TEST(EaseTest, NamesRoundTripAndDefaultIsOutQuad) {
    for (const EaseCase& c : kEaseTable) EXPECT_EQ(engine::ParseEase(engine::EaseName(c.ease)), c.ease);
    // A longer word that merely begins with a valid name must not match.
    EXPECT_FALSE(engine::ParseEase("OutQuadratic").has_value());
    EXPECT_EQ(engine::kDefaultEase, Ease::OutQuad);
}

// With 4 swings each one lasts a quarter of the time, so they peak at 0.125, 0.375 and so on, on
// alternating sides. Elasticity scales the swings behind the start: 0.75 · 0.5 = 0.375.
TEST(TweenCurvesTest, PunchStartsAndEndsAtRestAndReachesTheFullKick) {
    EXPECT_EQ(engine::PunchCurve(0.0f, 4, 1.0f), 0.0f);
    EXPECT_EQ(engine::PunchCurve(1.0f, 4, 1.0f), 0.0f);
    EXPECT_NEAR(engine::PunchCurve(0.125f, 4, 1.0f), 1.0f, 1e-6);     // peak of the first swing
    EXPECT_NEAR(engine::PunchCurve(0.375f, 4, 1.0f), -0.75f, 1e-6);   // back, a quarter smaller
    EXPECT_NEAR(engine::PunchCurve(0.375f, 4, 0.5f), -0.375f, 1e-6);  // elasticity halves it
    EXPECT_NEAR(engine::PunchCurve(0.375f, 4, 0.0f), 0.0f, 1e-6);     // never behind the start
}

TEST(TweenCurvesTest, JumpArcsAndShortestTurns) {
    EXPECT_NEAR(engine::JumpArc(0.5f, 1), 1.0f, 1e-6);
    // Two jumps share the time, so the first peaks at 0.25 and lands at 0.5.
    EXPECT_NEAR(engine::JumpArc(0.25f, 2), 1.0f, 1e-6);
    EXPECT_NEAR(engine::JumpArc(0.5f, 2), 0.0f, 1e-6);
    // The landing is compared exactly, so that an object ends at its target height without a
    // remainder.
    EXPECT_EQ(engine::JumpArc(1.0f, 3), 0.0f);

    using engine::Vector3;
    // The plain difference is -340; adding a full turn gives the short way, 20.
    EXPECT_NEAR(engine::ShortestEulerDelta(Vector3(0, 0, 350), Vector3(0, 0, 10)).z, 20.0f, 1e-4);
    EXPECT_NEAR(engine::ShortestEulerDelta(Vector3(0, 0, 10), Vector3(0, 0, 350)).z, -20.0f, 1e-4);
    // A half turn keeps the direction it is written in, even when read back a hair over 180.
    EXPECT_NEAR(engine::ShortestEulerDelta(Vector3(0, 0, 0), Vector3(0, 0, 180)).z, 180.0f, 1e-4);
    // The difference is about 180.0001. Wrapping strictly at 180 would turn it into about
    // -179.9999 and reverse the spin.
    EXPECT_NEAR(engine::ShortestEulerDelta(Vector3(0, 0, 179.9999f), Vector3(0, 0, 360)).z, 180.0f, 1e-3);
}

}  // namespace
