/*
 * Checks the layer value on its own, then follows a single cube from set-up through damage to its
 * fall and its flash. A hit takes two calls: PreDamage takes the health ahead of the bullet and
 * TakeDamage plays the arrival, so the tests look at the cube between the two. The pool is built
 * first because an arrival draws its flash from it, and wobble, fall and fade only show once the
 * world has been stepped.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "DestructionFixture.h"
#include "engine/core/Math.h"
#include "game/destruction/EngineLayer.h"

namespace destruction_test {
namespace {

using cubeshot::EngineLayer;
using engine::Vector3;

TEST(EngineLayerTest, SetAcceptsOneToThirtyOneAndTheMaskHasOneBit) {
    struct Case {
        int set;
        int expected;
    };
    const Case cases[] = {{5, 5}, {31, 31}, {1, 1}, {0, 7}, {-1, 7}, {32, 7}, {100, 7}};
    for (const Case& c : cases) {
        EngineLayer layer;
        // Starting from 7 rather than the default 0 makes a refused value visible: after Set(32)
        // the index is still 7 and the mask 1 << 7 = 128, whereas a fall back to the default would
        // read 0.
        layer.Set(7);
        layer.Set(c.set);
        EXPECT_EQ(layer.LayerIndex(), c.expected) << "Set(" << c.set << ")";
        EXPECT_EQ(layer.Mask(), 1u << c.expected) << "Set(" << c.set << ")";
    }
    EngineLayer initial;
    EXPECT_EQ(initial.LayerIndex(), 0);
    EXPECT_EQ(initial.Mask(), 1u);
    // A value that came in with content outside 0..31 still yields one bit (taken modulo 32).
    EngineLayer loaded{33};
    EXPECT_EQ(loaded.Mask(), 1u << 1);
}

using CubeTest = DestructionFixture;

float WobbleAngle(const cubeshot::Cube& cube) {
    return cube.GetTransform().eulerAngles().z;
}

TEST_F(CubeTest, SetupGivesAKinematicBodyTurningOnlyAboutTheViewAxisAndAUnitDeepCollider) {
    BuildPool();
    auto& controller = Sculpture({{0, 0, 0}});
    auto* found = FindCube(controller, 0);
    ASSERT_NE(found, nullptr);
    auto& cube = *found;
    auto* body = cube.GetSceneObject().GetComponent<engine::Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(cube.Body(), body);
    EXPECT_TRUE(body->isKinematic());
    // Only the Z rotation stays free, which is the axis the wobble turns about.
    EXPECT_EQ(body->constraints(),
              engine::RigidbodyConstraints::FreezeRotationX | engine::RigidbodyConstraints::FreezeRotationY);
    EXPECT_EQ(cube.GetSceneObject().GetComponent<engine::BoxCollider>()->size(), Vector3(1.0f, 1.0f, 1.0f));
    EXPECT_EQ(cube.GetSceneObject().layer(), kCubeLayer);
    EXPECT_EQ(cube.Health(), 10.0f);
    EXPECT_TRUE(cube.CanHitting());
}

// Health runs 10, 6, 2, -2 over three hits of 4, so two hits leave the cube hittable and the third
// dooms it; the value is not clamped at zero.
TEST_F(CubeTest, ThreeHitsOfFourWobbleTwiceThenPushTheCubeLoose) {
    BuildPool();
    Floor();
    auto& controller = Sculpture({{0, 3, 0}});
    auto* found = FindCube(controller, 0);
    ASSERT_NE(found, nullptr);
    auto& cube = *found;
    const engine::Rigidbody* body = cube.Body();
    ASSERT_NE(body, nullptr);
    int knocks = 0;
    cube.HitCallback.Subscribe([&] { ++knocks; });

    // -1 lies outside the range of 5 to 15, so the first drawn angle cannot equal it by chance.
    float previousAngle = -1.0f;
    for (int hit = 1; hit <= 2; ++hit) {
        cube.PreDamage(4.0f);
        EXPECT_TRUE(cube.CanHitting());
        cube.TakeDamage({0.0f, 0.0f, 10.0f});
        StepSeconds(0.3f);
        const float angle = WobbleAngle(cube);
        EXPECT_GE(angle, kWobbleMin - 1e-3f) << "hit " << hit;
        EXPECT_LE(angle, kWobbleMax + 1e-3f) << "hit " << hit;
        EXPECT_NE(angle, previousAngle) << "each wobble draws a new angle";
        previousAngle = angle;
        EXPECT_TRUE(body->isKinematic());
        EXPECT_EQ(cube.GetTransform().position(), Vector3(0, 3, 0));
    }
    EXPECT_EQ(knocks, 0);

    cube.PreDamage(4.0f);
    EXPECT_FLOAT_EQ(cube.Health(), -2.0f);
    EXPECT_FALSE(cube.CanHitting());
    EXPECT_EQ(cube.GetSceneObject().layer(), kFallLayer);
    EXPECT_TRUE(body->isKinematic()) << "a doomed cube stays in place until the bullet arrives";
    cube.TakeDamage({0.0f, 0.0f, 10.0f});
    EXPECT_EQ(knocks, 1);
    EXPECT_TRUE(cube.IsTakeForce());
    EXPECT_FALSE(body->isKinematic());
    StepSeconds(1.5f);
    // A unit cube resting on the floor at y = 0 has its centre near 0.5, or 0.71 when balanced on
    // an edge, so a height below 1 shows that it came down from 3.
    EXPECT_LT(cube.GetTransform().position().y, 1.0f) << "it fell to the floor";

    // A later arrival only wobbles it: the push and the knock happen once per life.
    cube.TakeDamage({0.0f, 0.0f, 10.0f});
    EXPECT_EQ(knocks, 1);
}

TEST_F(CubeTest, EveryArrivalFlashesAndTheFlashFollowsTheCubeBackToThePool) {
    BuildPool();
    Floor();
    auto& controller = Sculpture({{0, 6, 0}});
    auto* found = FindCube(controller, 0);
    ASSERT_NE(found, nullptr);
    auto& cube = *found;
    const std::size_t idle = Idle(cubeshot::PooledObjectType::DamageSignalBox);
    KnockLoose(cube);
    ASSERT_EQ(Idle(cubeshot::PooledObjectType::DamageSignalBox), idle - 1);
    cubeshot::SignalBox* flash = nullptr;
    // The test gets no handle to the pooled object, so it looks for the one box that is
    // signalling.
    for (auto* box : world->FindObjectsOfType<cubeshot::SignalBox>())
        if (box->IsSignalling()) flash = box;
    ASSERT_NE(flash, nullptr);
    EXPECT_EQ(flash->CurrentMaterial()->color().a, 0.0f);
    // 0.1 s of fade plus half of the 0.05 s idle is 0.125 s, the middle of the stretch where alpha
    // holds the 0.8 given to the template.
    StepSeconds(kFlashFade + kFlashIdle / 2);
    EXPECT_NEAR(flash->CurrentMaterial()->color().a, 0.8f, 1e-4f);
    EXPECT_EQ(flash->GetTransform().position(), cube.GetTransform().position())
        << "it follows the falling cube";
    EXPECT_LT(cube.GetTransform().position().y, 6.0f);
    // Another 0.15 s brings the total to 0.275 s, past the 0.25 s that fade in, idle and fade out
    // take together.
    StepSeconds(kFlashFade + kFlashIdle);
    EXPECT_FALSE(flash->GetSceneObject().ActiveSelf());
    EXPECT_EQ(Idle(cubeshot::PooledObjectType::DamageSignalBox), idle);

    // A flash switched off midway completes at once, which sends it back to the pool.
    cube.TakeDamage({});
    // Two frames start the flash without finishing it; the search below needs it still in
    // progress.
    StepFrames(2);
    cubeshot::SignalBox* second = nullptr;
    for (auto* box : world->FindObjectsOfType<cubeshot::SignalBox>())
        if (box->IsSignalling()) second = box;
    ASSERT_NE(second, nullptr);
    second->GetSceneObject().SetActive(false);
    EXPECT_FALSE(second->IsSignalling());
    EXPECT_EQ(second->CurrentMaterial()->color().a, 0.0f);
    EXPECT_EQ(Idle(cubeshot::PooledObjectType::DamageSignalBox), idle);
    EXPECT_TRUE(log.Messages(engine::LogLevel::Warning).empty());
}

}  // namespace
}  // namespace destruction_test
