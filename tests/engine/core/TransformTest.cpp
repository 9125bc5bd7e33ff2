#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "engine/core/Math.h"
#include "engine/core/World.h"

namespace {

using engine::Vector3;

void ExpectNear(const Vector3& actual, const Vector3& expected, float eps = 1e-4f) {
    EXPECT_TRUE(glm::all(glm::epsilonEqual(actual, expected, eps)))
        << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") vs (" << expected.x << ", "
        << expected.y << ", " << expected.z << ")";
}

// Euler angles are degrees applied Z, then X, then Y; forward is +Z, left-handed, Y up.
TEST(TransformTest, EulerConventionTable) {
    struct Case {
        Vector3 euler, vector, rotated;
    };
    const Case cases[] = {
        {{0, 90, 0}, {0, 0, 1}, {1, 0, 0}},   // yaw right turns forward to +X
        {{90, 0, 0}, {0, 0, 1}, {0, -1, 0}},  // pitch down turns forward to -Y
        {{0, 0, 90}, {1, 0, 0}, {0, 1, 0}},   // roll turns right to up
        // Z first, then X, then Y: right -> up (Z) -> forward (X) -> right (Y) ...
        {{90, 90, 90}, {1, 0, 0}, {1, 0, 0}},
        // ... and forward -> forward (Z) -> down (X) -> down (Y); Y first would give up.
        {{90, 90, 90}, {0, 0, 1}, {0, -1, 0}},
    };
    for (const Case& c : cases) ExpectNear(engine::EulerToQuaternion(c.euler) * c.vector, c.rotated);
}

TEST(TransformTest, EulerRoundTrips) {
    const Vector3 angles[] = {{10, 20, 30}, {350, 5, 270}, {0, 180, 45}, {80, 300, 120}};
    for (const Vector3& a : angles) {
        const auto q = engine::EulerToQuaternion(a);
        const auto back = engine::EulerToQuaternion(engine::QuaternionToEuler(q));
        EXPECT_NEAR(std::abs(glm::dot(q, back)), 1.0f, 1e-5f);
    }
    ExpectNear(engine::QuaternionToEuler(engine::EulerToQuaternion({10, 20, 30})), {10, 20, 30}, 1e-3f);
}

TEST(TransformTest, WorldAndLocalValuesFollowTheHierarchy) {
    engine::World world;
    auto* parent = world.CreateObject("parent");
    auto* child = world.CreateObject("child", &parent->GetTransform());
    auto& p = parent->GetTransform();
    auto& c = child->GetTransform();
    p.SetPosition({10, 0, 0});
    p.SetEulerAngles({0, 90, 0});
    p.SetLocalScale({2, 2, 2});
    c.SetLocalPosition({0, 0, 1});
    ExpectNear(c.position(), {12, 0, 0});
    ExpectNear(c.forward(), {1, 0, 0});
    ExpectNear(c.lossyScale(), {2, 2, 2});

    const auto version = c.Version();
    c.SetPosition({10, 5, 0});
    EXPECT_GT(c.Version(), version);
    ExpectNear(c.localPosition(), {0, 2.5f, 0});
    ExpectNear(p.InverseTransformPoint(c.position()), c.localPosition());

    p.SetPosition({0, 0, 0});  // moving the parent changes the child's version too
    EXPECT_GT(c.Version(), version + 1);
    ExpectNear(c.position(), {0, 5, 0});
    // Placing the child in the world again goes through the moved parent's inverse.
    c.SetPosition({3, 5, 0});
    ExpectNear(c.localPosition(), {0, 2.5f, 1.5f});
    ExpectNear(p.InverseTransformPoint({3, 5, 0}), {0, 2.5f, 1.5f});
}

TEST(TransformTest, SetParentKeepsWorldPlacementOrLocalOnRequest) {
    engine::World world;
    auto& a = world.CreateObject("a")->GetTransform();
    auto& b = world.CreateObject("b")->GetTransform();
    a.SetPosition({1, 1, 1});
    b.SetPosition({5, 0, 0});
    ASSERT_TRUE(b.SetParent(&a));
    ExpectNear(b.position(), {5, 0, 0});
    ExpectNear(b.localPosition(), {4, -1, -1});
    ASSERT_TRUE(b.SetParent(nullptr, false));
    ExpectNear(b.position(), {4, -1, -1});
    EXPECT_FALSE(a.SetParent(&a)) << "an object cannot become its own child";
    ASSERT_TRUE(b.SetParent(&a));
    EXPECT_FALSE(a.SetParent(&b)) << "nor the child of its descendant";
}

TEST(TransformTest, LookAtPointsForward) {
    engine::World world;
    auto& t = world.CreateObject("eye")->GetTransform();
    t.SetPosition({0, 0, -10});
    t.LookAt({10, 0, -10});
    ExpectNear(t.forward(), {1, 0, 0});
    ExpectNear(t.up(), {0, 1, 0});
}

}  // namespace
