#include <gtest/gtest.h>

#include <functional>

#include "PhysicsFixture.h"

namespace physics_test {
namespace {

using engine::SceneObject;
using engine::Vector3;

using PhysicsDebrisTest = PhysicsFixture;

TEST_F(PhysicsDebrisTest, CalmDebrisFreezesAndAnyChangeBringsItBack) {
    struct Case {
        const char* name;
        std::function<void(SceneObject*)> change;
    };
    const Case cases[] = {
        {"force",
         [](SceneObject* c) {
             Body(c).AddForce({0.0f, 300.0f, 0.0f});
         }},
        {"impulse",
         [](SceneObject* c) {
             Body(c).AddForce({0.0f, 5.0f, 0.0f}, engine::ForceMode::Impulse);
         }},
        {"velocity",
         [](SceneObject* c) {
             Body(c).SetVelocity({0.0f, 3.0f, 0.0f});
         }},
        {"torque",
         [](SceneObject* c) {
             Body(c).AddTorque({0.0f, 0.0f, 5.0f}, engine::ForceMode::VelocityChange);
         }},
        {"teleport",
         [](SceneObject* c) { c->GetTransform().SetPosition(Position(c) + Vector3(0.0f, 2.0f, 0.0f)); }},
        {"mass", [](SceneObject* c) { Body(c).SetMass(3.0f); }},
        {"wake", [](SceneObject* c) { Body(c).WakeUp(); }},
    };
    Floor();
    for (const Case& c : cases) {
        SceneObject* cube = Box(c.name, {0.0f, 1.0f, 0.0f}, Kind::Dynamic);
        StepSeconds(2.0f);
        ASSERT_EQ(physics.Stats().frozen, 1) << c.name;
        EXPECT_TRUE(Body(cube).IsSleeping());
        EXPECT_EQ(Body(cube).velocity(), Vector3(0.0f));

        c.change(cube);
        StepFrames(3);
        EXPECT_EQ(physics.Stats().frozen, 0) << c.name;
        EXPECT_EQ(physics.Stats().live, 1) << c.name;
        world->DestroyImmediate(cube);
    }
}

TEST_F(PhysicsDebrisTest, NothingHangsInTheAirWhenASupportGoes) {
    struct Case {
        const char* name;
        std::function<void(SceneObject*)> remove;
        float supportY;  // where the support ends, if it stays
    };
    const Case cases[] = {
        {"deactivated", [](SceneObject* s) { s->SetActive(false); }, 0.0f},
        {"destroyed", [this](SceneObject* s) { world->Destroy(s); }, 0.0f},
        {"collider off", [](SceneObject* s) { s->GetComponent<engine::BoxCollider>()->SetEnabled(false); },
         0.0f},
        {"knocked loose", [](SceneObject* s) { Body(s).SetIsKinematic(false); }, 0.5f},
        {"moved away",
         [](SceneObject* s) {
             s->GetTransform().SetPosition({6.0f, 2.0f, 0.0f});
         },
         0.0f},
        {"layer ignored", [](SceneObject* s) { s->SetLayer(9); }, 0.0f},
    };
    physics.IgnoreLayerCollision(9, 0);
    Floor(1);
    for (const Case& c : cases) {
        // A kinematic support hovering at y = 2 with a stack of three loose cubes on it.
        SceneObject* support = Box("Support", {0.0f, 2.0f, 0.0f}, Kind::Kinematic, {2.0f, 1.0f, 2.0f});
        const engine::Ref<SceneObject> supportRef(support);
        std::vector<SceneObject*> stack;
        for (int i = 0; i < 3; ++i) stack.push_back(Box("Stacked", {0.0f, 3.0f + i, 0.0f}, Kind::Dynamic));
        StepSeconds(2.0f);
        ASSERT_EQ(physics.Stats().frozen, 3) << c.name;

        c.remove(support);
        StepSeconds(3.0f);
        const float base = c.supportY > 0.0f ? 1.0f : 0.0f;  // on the fallen support, or on the floor
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(Position(stack[i]).y, base + 0.5f + i, 0.1f) << c.name << " " << i;
        EXPECT_EQ(physics.Stats().live, 0) << c.name;  // and it all settles again

        for (SceneObject* cube : stack) world->DestroyImmediate(cube);
        world->DestroyImmediate(supportRef.Get());
    }
}

TEST_F(PhysicsDebrisTest, AnImpactWakesTheFrozenDebrisItHits) {
    Floor();
    SceneObject* resting = Box("Resting", {0.0f, 0.5f, 0.0f}, Kind::Dynamic);
    StepSeconds(1.0f);
    ASSERT_TRUE(Body(resting).IsSleeping());
    const long long wakesBefore = physics.Stats().wakes;

    SceneObject* falling = Box("Falling", {0.6f, 6.0f, 0.0f}, Kind::Dynamic);
    Body(falling).SetConstraints(engine::RigidbodyConstraints::FreezeRotation);
    StepSeconds(1.5f);
    EXPECT_GT(physics.Stats().wakes, wakesBefore);
    // A frozen cube would have stayed put; the struck one was shoved.
    EXPECT_GT(glm::length(Position(resting) - Vector3(0.0f, 0.5f, 0.0f)), 0.01f);
}

TEST_F(PhysicsDebrisTest, APileSettlesIntoFrozenDebris) {
    Floor();
    std::vector<SceneObject*> cubes;
    for (int i = 0; i < 27; ++i)
        cubes.push_back(
            Box("Pile", {(i % 3) * 1.1f, 1.0f + (i / 9) * 1.2f, ((i / 3) % 3) * 1.1f}, Kind::Dynamic));
    StepSeconds(6.0f);
    EXPECT_EQ(physics.Stats().live, 0);
    EXPECT_EQ(physics.Stats().frozen, 27);
    for (SceneObject* cube : cubes) EXPECT_GT(Position(cube).y, 0.45f);  // on the floor or on each other
}

TEST_F(PhysicsDebrisTest, HandlingCanBeSwitchedOffOrRefusedPerBody) {
    Floor();
    SceneObject* refused = Box("Refused", {0.0f, 0.5f, 0.0f}, Kind::Dynamic);
    Body(refused).SetFreezeWhenCalm(false);
    SceneObject* other = Box("Other", {3.0f, 0.5f, 0.0f}, Kind::Dynamic);
    StepSeconds(2.0f);
    EXPECT_EQ(physics.Stats().frozen, 1);
    EXPECT_TRUE(Body(other).IsSleeping());

    engine::DebrisSettings off = physics.debrisSettings();
    off.enabled = false;
    physics.SetDebrisSettings(off);
    EXPECT_EQ(physics.Stats().frozen, 0);
    StepSeconds(2.0f);
    EXPECT_EQ(physics.Stats().frozen, 0);
}

}  // namespace
}  // namespace physics_test
