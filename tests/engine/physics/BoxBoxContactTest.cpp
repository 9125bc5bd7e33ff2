#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/BoxBoxContact.h"

namespace {

const btVector3 kCube(0.5f, 0.5f, 0.5f);
constexpr btScalar kMargin = 0.02f;

btTransform Pose(btVector3 origin, btVector3 axis = {0, 1, 0}, btScalar degrees = 0.0f) {
    return btTransform(btQuaternion(axis, degrees * SIMD_PI / 180.0f), origin);
}

struct Case {
    const char* name;
    btTransform a;
    btVector3 halfA;
    btTransform b;
    int points;
    btVector3 normalOnB;  // unit, from B to A
    btScalar depth;       // of every point
};

class BoxBoxContactCases : public ::testing::TestWithParam<Case> {};

TEST_P(BoxBoxContactCases, GivesThePointsThatHold) {
    const Case& c = GetParam();
    engine::BoxContacts contacts;
    engine::CollideBoxes(c.a, c.halfA, c.b, kCube, kMargin, contacts);
    ASSERT_EQ(contacts.count, c.points);
    if (c.points == 0) return;
    EXPECT_NEAR(contacts.normalOnB.distance(c.normalOnB), 0.0f, 1e-4f);
    for (int i = 0; i < contacts.count; ++i) {
        EXPECT_NEAR(contacts.depth[i], c.depth, 1e-4f) << "point " << i;
        // Each point lies on B's surface, its partner (moved by the depth along the normal) on A's.
        const btVector3 onB = c.b.invXform(contacts.pointOnB[i]);
        const btScalar outsideB = std::max({std::abs(onB.x()), std::abs(onB.y()), std::abs(onB.z())}) - 0.5f;
        EXPECT_NEAR(outsideB, 0.0f, 1e-4f) << "point " << i;
        const btVector3 onA = c.a.invXform(contacts.pointOnB[i] + contacts.normalOnB * contacts.depth[i]);
        const btScalar outsideA = std::max({std::abs(onA.x()) - c.halfA.x(), std::abs(onA.y()) - c.halfA.y(),
                                            std::abs(onA.z()) - c.halfA.z()});
        EXPECT_NEAR(outsideA, 0.0f, 1e-4f) << "point " << i;
    }
}

const btScalar kDiagonal = std::sqrt(0.5f);

INSTANTIATE_TEST_SUITE_P(
    Pairs, BoxBoxContactCases,
    ::testing::Values(
        Case{"FaceOnFace", Pose({0, 0, 0}), kCube, Pose({0, 0.99f, 0}), 4, {0, -1, 0}, -0.01f},
        Case{"FaceUnderFace", Pose({0, 0.99f, 0}), kCube, Pose({0, 0, 0}), 4, {0, 1, 0}, -0.01f},
        Case{"OffsetFace", Pose({0, 0, 0}), kCube, Pose({0.7f, 0.99f, 0.2f}), 4, {0, -1, 0}, -0.01f},
        Case{"TurnedOnFace",
             Pose({0, 0, 0}),
             kCube,
             Pose({0, 0.99f, 0}, {0, 1, 0}, 30.0f),
             4,
             {0, -1, 0},
             -0.01f},
        Case{"OnAWideFloor",
             Pose({3, -0.5f, 0}),
             btVector3(10, 0.5f, 10),
             Pose({0, 0.49f, 0}),
             4,
             {0, -1, 0},
             -0.01f},
        Case{"WithinTheMargin", Pose({0, 0, 0}), kCube, Pose({0, 1.01f, 0}), 4, {0, -1, 0}, 0.01f},
        Case{"ApartBeyondTheMargin", Pose({0, 0, 0}), kCube, Pose({0, 1.05f, 0}), 0, {0, 0, 0}, 0.0f},
        Case{"ApartSideways", Pose({0, 0, 0}), kCube, Pose({1.2f, 0.9f, 0}), 0, {0, 0, 0}, 0.0f},
        Case{"EdgeOnFace",
             Pose({0, 0, 0}),
             kCube,
             Pose({0, 0.5f + kDiagonal - 0.01f, 0}, {0, 0, 1}, 45.0f),
             2,
             {0, -1, 0},
             -0.01f},
        Case{"VertexOnFace",
             Pose({0, 0, 0}),
             kCube,
             btTransform(btQuaternion(btVector3(-1, 0, 1).normalized(), std::acos(1.0f / std::sqrt(3.0f))),
                         btVector3(0, 0.5f + std::sqrt(0.75f) - 0.01f, 0)),
             1,
             {0, -1, 0},
             -0.01f},
        Case{"CrossedEdges",
             Pose({0, 0, 0}, {0, 0, 1}, 45.0f),
             kCube,
             Pose({0, 2 * kDiagonal - 0.01f, 0}, {1, 0, 0}, 45.0f),
             1,
             {0, -1, 0},
             -0.01f}),
    [](const ::testing::TestParamInfo<Case>& param) { return std::string(param.param.name); });

// Two thin plates whose edges are within the margin along their cross axis, but the nearest point
// of B's edge is its end, far off to the side of A: a point there had its partner 19.5 outside A.
TEST(BoxBoxContact, AGapPointAcrossEdgesHasItsPartnerWithinTheMarginOfA) {
    const btVector3 halfA(0.5f, 0.5f, 0.001f);
    const btTransform b(btQuaternion(0, 0.1265f, 0.992f, 0).normalized(), btVector3(10.44f, 0, 0.38f));
    const btVector3 halfB(10, 6, 0.001f);
    constexpr btScalar margin = 0.38f;
    engine::BoxContacts contacts;
    engine::CollideBoxes(Pose({0, 0, 0}), halfA, b, halfB, margin, contacts);
    for (int i = 0; i < contacts.count; ++i) {
        const btVector3 onA = contacts.pointOnB[i] + contacts.normalOnB * contacts.depth[i];
        const btScalar outsideA = std::max(
            {std::abs(onA.x()) - halfA.x(), std::abs(onA.y()) - halfA.y(), std::abs(onA.z()) - halfA.z()});
        EXPECT_LE(outsideA, margin + 1e-4f) << "point " << i;
    }
}

}  // namespace
