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
        // Too shallow for any edge axis to win over the face: their separations are not worked out.
        Case{"ShallowTurnedOnFace",
             Pose({0, 0, 0}),
             kCube,
             Pose({0, 0.998f, 0}, {0, 1, 0}, 30.0f),
             4,
             {0, -1, 0},
             -0.002f},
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

struct Near {
    const char* name;
    btTransform a;
    btVector3 halfA;
    btTransform b;
    btVector3 halfB;
    btScalar margin;
};

class BoxBoxContactPartners : public ::testing::TestWithParam<Near> {};

// Wherever the nearest points of two edges are an edge's end, the edges do not meet: a point
// there had its partner on A (the point moved by the depth along the normal) far off A.
TEST_P(BoxBoxContactPartners, LieOnAWithinTheMargin) {
    const Near& c = GetParam();
    engine::BoxContacts contacts;
    engine::CollideBoxes(c.a, c.halfA, c.b, c.halfB, c.margin, contacts);
    for (int i = 0; i < contacts.count; ++i) {
        const btVector3 onA = c.a.invXform(contacts.pointOnB[i] + contacts.normalOnB * contacts.depth[i]);
        const btScalar outsideA = std::max({std::abs(onA.x()) - c.halfA.x(), std::abs(onA.y()) - c.halfA.y(),
                                            std::abs(onA.z()) - c.halfA.z()});
        EXPECT_LE(outsideA, c.margin + 1e-4f) << "point " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, BoxBoxContactPartners,
    ::testing::Values(
        // Within the margin along the edges' axis, but B's edge ends 19.5 off to the side of A.
        Near{"PlatesApartSideways", Pose({0, 0, 0}), btVector3(0.5f, 0.5f, 0.001f),
             btTransform(btQuaternion(0, 0.1265f, 0.992f, 0).normalized(), btVector3(10.44f, 0, 0.38f)),
             btVector3(10, 6, 0.001f), 0.38f},
        // A thin rod's end just touching a beam's face, the beam turned by a rounding error: the
        // faces find no point below it, and the edges' nearest points are half a unit apart.
        Near{"RodEndOnABeam", Pose({5, 0, 1}), btVector3(0.001f, 0.001f, 0.5f),
             btTransform(btQuaternion(4.1e-9f, 4.7e-9f, 0, 1), btVector3(9, 0, 2)),
             btVector3(8.4f, 0.5f, 0.5f), 0.0f}),
    [](const ::testing::TestParamInfo<Near>& param) { return std::string(param.param.name); });

class BoxBoxContactOverlaps : public ::testing::TestWithParam<Near> {};

// Boxes that overlap on every axis touch, also where the preferred face axis finds nothing: such
// pairs went through each other.
TEST_P(BoxBoxContactOverlaps, Touch) {
    const Near& c = GetParam();
    engine::BoxContacts contacts;
    engine::CollideBoxes(c.a, c.halfA, c.b, c.halfB, c.margin, contacts);
    ASSERT_GE(contacts.count, 1);
    EXPECT_LT(*std::min_element(contacts.depth, contacts.depth + contacts.count), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, BoxBoxContactOverlaps,
    ::testing::Values(
        // By about 0.02, A's face axis winning on its tolerance over a slightly better edge axis,
        // but no part of B's face reaching A's.
        Near{"EdgesBeatTheFaceNarrowly",
             btTransform(btQuaternion(-0.239f, -0.301f, 0.893f, -0.2325f).normalized(), btVector3(0, 0, 0)),
             btVector3(0.066f, 0.529f, 0.61f),
             btTransform(btQuaternion(-0.0106f, 0.681f, -0.176f, 0.711f).normalized(),
                         btVector3(0.411f, -0.583f, -0.828f)),
             btVector3(0.312f, 0.936f, 0.113f), 0.0f},
        // Two crossed plates: A's face axis wins over B's on its tolerance, B's face clipped to
        // A's thin face is empty, and the edges' nearest points are not across from each other.
        Near{"CrossedThinPlates",
             btTransform(btQuaternion(0.8165f, 0.40825f, 0.40825f, 0).normalized(), btVector3(0, 0, 1)),
             btVector3(0.001f, 0.5f, 0.5f), Pose({0, 0, 0}), btVector3(0.001f, 0.5f, 0.5f), 0.0f}),
    [](const ::testing::TestParamInfo<Near>& param) { return std::string(param.param.name); });

}  // namespace
