/*
 * Checks rays and sphere overlaps against boxes, spheres and triggers whose answers can be worked
 * out by hand. The fixture lines up a trigger and two boxes on the x axis, each on its own layer,
 * so a layer mask picks out the target of a query. Limits are tested with pairs of values just
 * short of a surface and just past it. No test runs a physics step: queries answer from the
 * colliders as they were placed or last synchronized.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "PhysicsFixture.h"
#include "engine/physics/SphereCollider.h"

namespace physics_test {
namespace {

using engine::QueryTriggers;
using engine::Vector3;

// From the origin along +x a ray meets the trigger at 1.5, the near box at 4.5 and the far box at
// 9.5. The expected names below follow from this order.
class PhysicsQueryTest : public PhysicsFixture {
protected:
    // Two unit boxes on the x axis (layers 1 and 2) and a trigger on layer 3, all static.
    PhysicsQueryTest() {
        near = Box("Near", {5.0f, 0.0f, 0.0f}, Kind::Static, Vector3(1.0f), 1);
        far = Box("Far", {10.0f, 0.0f, 0.0f}, Kind::Static, Vector3(1.0f), 2);
        trigger = Trigger("Zone", {2.0f, 0.0f, 0.0f}, Vector3(1.0f), 3);
    }
    // Gives the name of the first object hit, or "none", so that a table can hold hits and misses
    // alike.
    std::string FirstHit(const Vector3& origin, const Vector3& direction, float maxDistance,
                         std::uint32_t mask, QueryTriggers triggers = QueryTriggers::UseGlobal) {
        auto hit = physics.Raycast(origin, direction, maxDistance, mask, triggers);
        return hit ? hit->collider->GetSceneObject().name() : "none";
    }
    engine::SceneObject* near;
    engine::SceneObject* far;
    engine::SceneObject* trigger;
};

TEST_F(PhysicsQueryTest, RaycastReportsTheFirstHitWithItsPlaceAndDistance) {
    engine::RaycastHit hit;
    // The direction has length 2, yet the distance must come out as 4.5 in world units and not as
    // 2.25 lengths of the vector. The mask 0b110 holds layers 1 and 2, which leaves out the
    // trigger on layer 3.
    ASSERT_TRUE(physics.Raycast({0.0f, 0.2f, 0.0f}, {2.0f, 0.0f, 0.0f}, hit, 200.0f, 0b110u));
    EXPECT_EQ(hit.collider->GetSceneObject().GetInstanceID(), near->GetInstanceID());
    EXPECT_EQ(hit.transform(), &near->GetTransform());
    // Static boxes carry no Rigidbody.
    EXPECT_EQ(hit.rigidbody(), nullptr);
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.point.x, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.point.y, 0.2f, 1e-3f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-3f);
}

TEST_F(PhysicsQueryTest, RaycastHonoursLengthMaskAndTriggers) {
    struct Case {
        Vector3 origin;
        Vector3 direction;
        float maxDistance;
        std::uint32_t mask;
        QueryTriggers triggers;
        const char* expected;
    };
    const Vector3 left(0.0f), right(1.0f, 0.0f, 0.0f);
    // Lengths 4.4 and 4.6 lie on either side of the near face at 4.5. An empty mask, a zero or NaN
    // direction and a length of zero or less must all give no hit. A ray starting inside a box
    // does not report that box but the next one.
    const Case cases[] = {
        {left, right, 200.0f, engine::kAllLayers, QueryTriggers::UseGlobal, "Zone"},
        {left, right, 200.0f, engine::kAllLayers, QueryTriggers::Ignore, "Near"},
        {left, right, 200.0f, 1u << 2, QueryTriggers::UseGlobal, "Far"},
        {left, right, 4.4f, 1u << 1, QueryTriggers::UseGlobal, "none"},
        {left, right, 4.6f, 1u << 1, QueryTriggers::UseGlobal, "Near"},
        {left, right, 200.0f, 0u, QueryTriggers::UseGlobal, "none"},
        {left, -right, 200.0f, engine::kAllLayers, QueryTriggers::UseGlobal, "none"},
        {left, Vector3(0.0f), 200.0f, engine::kAllLayers, QueryTriggers::UseGlobal, "none"},
        {left, right, 0.0f, engine::kAllLayers, QueryTriggers::UseGlobal, "none"},
        {left, right, -1.0f, engine::kAllLayers, QueryTriggers::UseGlobal, "none"},
        {left, Vector3(NAN, 0.0f, 0.0f), 200.0f, engine::kAllLayers, QueryTriggers::UseGlobal, "none"},
        {left, right, engine::PhysicsSystem::kInfinity, 1u << 2, QueryTriggers::UseGlobal, "Far"},
        {{5.0f, 0.0f, 0.0f}, right, 200.0f, engine::kAllLayers, QueryTriggers::UseGlobal, "Far"},  // starts
                                                                                                   // inside
    };
    for (const Case& c : cases)
        EXPECT_EQ(FirstHit(c.origin, c.direction, c.maxDistance, c.mask, c.triggers), c.expected)
            << "mask " << c.mask << " max " << c.maxDistance;

    // UseGlobal, the default of FirstHit, follows this switch, while an explicit Collide or Ignore
    // overrides it.
    physics.SetQueriesHitTriggers(false);
    EXPECT_EQ(FirstHit(left, right, 200.0f, engine::kAllLayers), "Near");
    EXPECT_EQ(FirstHit(left, right, 200.0f, engine::kAllLayers, QueryTriggers::Collide), "Zone");
}

TEST_F(PhysicsQueryTest, OverlapSphereIsExactAgainstBoxes) {
    struct Case {
        Vector3 center;
        float radius;
        bool hitsNear;
    };
    // "Near" spans 4.5..5.5 on every axis around (5, 0, 0).
    const Case cases[] = {
        {{5.0f, 0.0f, 0.0f}, 0.1f, true},    // inside
        {{6.0f, 0.0f, 0.0f}, 0.5f, true},    // touching a face
        {{6.0f, 0.0f, 0.0f}, 0.49f, false},  // just short of it
        {{6.0f, 1.0f, 0.0f}, 0.70f, false},  // bounds overlap, the corner is 0.707 away
        {{6.0f, 1.0f, 0.0f}, 0.72f, true},  {{5.0f, 0.0f, 3.0f}, 2.4f, false},
        {{5.0f, 0.0f, 3.0f}, 2.5f, true},
    };
    // From (5, 0, 3) the nearest face is at z = 0.5, a distance of 2.5: radius 2.4 falls short,
    // and 2.5 touches, which counts as a hit.
    for (const Case& c : cases) {
        bool found = false;
        for (engine::Collider* collider : physics.OverlapSphere(c.center, c.radius, 1u << 1))
            found = found || &collider->GetSceneObject() == near;
        EXPECT_EQ(found, c.hitsNear) << c.center.x << "," << c.center.y << "," << c.center.z << " r "
                                     << c.radius;
    }
}

TEST_F(PhysicsQueryTest, OverlapSphereTestsRotatedBoxesInTheirOwnFrame) {
    // Turned 45 degrees about z, the box reaches 0.707 along x instead of 0.5.
    auto* turned = Box("Turned", {0.0f, 5.0f, 0.0f}, Kind::Static, Vector3(1.0f), 4);
    // Before the turn the box ends at x = 0.5, which is 0.7 from the centre of the sphere and out
    // of reach of its radius.
    EXPECT_EQ(physics.OverlapSphere({1.2f, 5.0f, 0.0f}, 0.5f, 1u << 4).size(), 0u);
    turned->GetTransform().SetEulerAngles({0.0f, 0.0f, 45.0f});
    // No step runs in this test, so the new rotation is handed to the physics system here, before
    // the next query.
    physics.SyncTransforms();
    // The corner is now at x = 0.707, which is 0.493 away: inside a radius of 0.5, outside one of
    // 0.48.
    EXPECT_EQ(physics.OverlapSphere({1.2f, 5.0f, 0.0f}, 0.5f, 1u << 4).size(), 1u);
    EXPECT_EQ(physics.OverlapSphere({1.2f, 5.0f, 0.0f}, 0.48f, 1u << 4).size(), 0u);
}

TEST_F(PhysicsQueryTest, OverlapSphereNonAllocFillsTheCallersBuffer) {
    for (int i = 0; i < 5; ++i)
        Box("Row", {static_cast<float>(i), 20.0f, 0.0f}, Kind::Static, Vector3(1.0f), 5);
    std::array<engine::Collider*, 3> small{};
    // The result is the number of entries written, so it stops at the buffer's size: five boxes
    // are in range, but only three fit.
    EXPECT_EQ(physics.OverlapSphereNonAlloc({2.0f, 20.0f, 0.0f}, 10.0f, small, 1u << 5), 3);
    // All three slots were filled, so none of the pointers is null here.
    for (engine::Collider* collider : small) EXPECT_EQ(collider->GetSceneObject().name(), "Row");
    std::array<engine::Collider*, 8> large{};
    // With room to spare the count is the true one, and only the first five slots hold results.
    EXPECT_EQ(physics.OverlapSphereNonAlloc({2.0f, 20.0f, 0.0f}, 10.0f, large, 1u << 5), 5);
    EXPECT_EQ(physics.OverlapSphereNonAlloc({2.0f, 20.0f, 0.0f}, 10.0f, large, 1u << 6), 0);
    // A negative radius or a NaN centre finds nothing.
    EXPECT_EQ(physics.OverlapSphereNonAlloc({2.0f, 20.0f, 0.0f}, -1.0f, large), 0);
    EXPECT_EQ(physics.OverlapSphereNonAlloc({NAN, 20.0f, 0.0f}, 1.0f, large), 0);
}

TEST_F(PhysicsQueryTest, SphereCollidersAnswerRaysAndSphereQueries) {
    auto* ball = world->CreateObject("Ball");
    ball->SetLayer(6);
    ball->GetTransform().SetPosition({0.0f, 10.0f, 0.0f});
    ball->GetTransform().SetLocalScale({1.0f, 3.0f, 1.0f});  // the largest axis scales the radius
    ball->AddComponent<engine::SphereCollider>()->SetRadius(0.5f);
    engine::RaycastHit hit;
    ASSERT_TRUE(physics.Raycast({-5.0f, 10.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, hit, 100.0f, 1u << 6));
    // The radius is 0.5 times the scale of 3, so the surface is at x = -1.5, which is 3.5 from the
    // start at -5.
    EXPECT_NEAR(hit.distance, 3.5f, 1e-4f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-4f);
    // The sphere's centre is 1.0 from the ball's surface at x = 1.5, so the two radii lie just
    // above and just below that gap.
    EXPECT_EQ(physics.OverlapSphere({2.5f, 10.0f, 0.0f}, 1.01f, 1u << 6).size(), 1u);
    EXPECT_EQ(physics.OverlapSphere({2.5f, 10.0f, 0.0f}, 0.99f, 1u << 6).size(), 0u);
}

TEST_F(PhysicsQueryTest, TriggersAnswerSphereQueriesUnlessTold) {
    // The small sphere lies wholly inside the zone and far from both boxes, so the one result can
    // only be the trigger.
    EXPECT_EQ(physics.OverlapSphere({2.0f, 0.0f, 0.0f}, 0.1f).size(), 1u);
    EXPECT_EQ(
        physics.OverlapSphere({2.0f, 0.0f, 0.0f}, 0.1f, engine::kAllLayers, QueryTriggers::Ignore).size(),
        0u);
}

}  // namespace
}  // namespace physics_test
