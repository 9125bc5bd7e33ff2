/*
 * Drops or moves boxes through trigger volumes and checks which enter and exit notifications
 * arrive, in what order, and what the simulation still holds afterwards. The fixture supplies the
 * world, the box and trigger helpers and the stepping calls; notifications gather as text in its
 * triggerLines, which the tests compare after stepping. Two small components deactivate the
 * entering object from inside the callback, which covers bodies that vanish while notifications
 * are still being delivered.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "PhysicsFixture.h"

namespace physics_test {
namespace {

using engine::Vector3;
using Lines = std::vector<std::string>;

/// Deactivates whatever loose body enters its trigger, as a hole does with a cube, and
/// counts the bodies in the simulation at that moment.
class Swallow final : public engine::ComponentOf<Swallow> {
public:
    int swallowed = 0;
    void OnTriggerEnter(engine::Collider& other) override {
        // A collider without a rigidbody is left active and not counted.
        if (other.attachedRigidbody() == nullptr) return;
        other.GetSceneObject().SetActive(false);
        ++swallowed;
    }
};

using PhysicsTriggerTest = PhysicsFixture;

TEST_F(PhysicsTriggerTest, AFallingCubeEntersAndLeavesATriggerAndBothObjectsHearIt) {
    Trigger("Hole", {0.0f, -2.0f, 0.0f}, {4.0f, 4.0f, 4.0f});  // top at y = 0
    auto* cube = Box("Cube", {0.0f, 6.0f, 0.0f}, Kind::Dynamic);
    // The cube needs a log of its own to produce the "Cube enter:Hole" and "Cube exit:Hole" lines.
    cube->AddComponent<TriggerLog>()->lines = &triggerLines;

    // The cube's bottom face falls 5.5 m to y = 0, sqrt(2 * 5.5 / 9.81) = 1.06 s, and its top face
    // 10.5 m to y = -4, 1.46 s. The checks at 0.9, 1.2 and 1.7 s therefore fall before, inside and
    // after the trigger.
    StepSeconds(0.9f);  // it reaches the top after 1.06 s and leaves the bottom after 1.46 s
    EXPECT_TRUE(triggerLines.empty());
    StepSeconds(0.3f);
    EXPECT_EQ(triggerLines, (Lines{"Hole enter:Cube", "Cube enter:Hole"}));
    StepSeconds(0.5f);
    EXPECT_EQ(triggerLines,
              (Lines{"Hole enter:Cube", "Cube enter:Hole", "Hole exit:Cube", "Cube exit:Hole"}));
    EXPECT_LT(Position(cube).y, -4.5f);
}

TEST_F(PhysicsTriggerTest, ACubeFallingIntoAHoleLeavesTheSimulationAtOnce) {
    Floor();
    auto* hole = Trigger("Hole", {0.0f, 3.0f, 0.0f}, {4.0f, 2.0f, 4.0f});
    auto* swallow = hole->AddComponent<Swallow>();
    auto* cube = Box("Cube", {0.0f, 8.0f, 0.0f}, Kind::Dynamic);
    Box("Other", {6.0f, 0.5f, 0.0f}, Kind::Dynamic);
    // The cube's bottom face meets the hole's top at y = 4 after about 0.85 s, so the remaining
    // time would carry it well below the hole if it were still simulated.
    StepSeconds(1.5f);
    EXPECT_EQ(swallow->swallowed, 1);
    EXPECT_FALSE(cube->ActiveSelf());
    EXPECT_EQ(physics.Stats().bodies, 3);  // floor, hole and the other cube
    EXPECT_EQ(physics.Stats().triggerPairs, 0);
    EXPECT_GT(Position(cube).y, 3.0f);  // it went no further than the hole
}

/// Deactivates and counts whatever enters, with no questions asked of the entering object.
class Gulp final : public engine::ComponentOf<Gulp> {
public:
    int* entered = nullptr;
    void OnTriggerEnter(engine::Collider& other) override {
        other.GetSceneObject().SetActive(false);
        ++*entered;
    }
};

TEST_F(PhysicsTriggerTest, ABodySwallowedByOneTriggerEntersNoOtherInTheSameStep) {
    int entered = 0;
    // Both triggers fill the same box, so the cube reaches them in the same step. The shared
    // counter would read 2 if the second were still told after the first had deactivated the cube.
    Trigger("First", {0.0f, 3.0f, 0.0f}, {4.0f, 2.0f, 4.0f})->AddComponent<Gulp>()->entered = &entered;
    Trigger("Second", {0.0f, 3.0f, 0.0f}, {4.0f, 2.0f, 4.0f})->AddComponent<Gulp>()->entered = &entered;
    Box("Cube", {0.0f, 8.0f, 0.0f}, Kind::Dynamic);
    StepSeconds(1.5f);
    EXPECT_EQ(entered, 1);
}

TEST_F(PhysicsTriggerTest, TriggersReportBodiesWithARigidbodyOnly) {
    struct Case {
        const char* name;
        Kind kind;
        bool isTrigger;
        int layer;
        bool reported;
    };
    const Case cases[] = {
        {"Static", Kind::Static, false, 0, false},        {"Kinematic", Kind::Kinematic, false, 0, true},
        {"Dynamic", Kind::Dynamic, false, 0, true},       {"OtherTrigger", Kind::Kinematic, true, 0, false},
        {"IgnoredLayer", Kind::Dynamic, false, 7, false},
    };
    physics.IgnoreLayerCollision(7, 0);
    float x = 0.0f;
    for (const Case& c : cases) {
        // Zones are 2 wide and 10 apart, so each body overlaps just its own. They share one name,
        // and the body's name tells the cases apart in the log.
        Trigger("Zone", {x, 20.0f, 0.0f}, Vector3(2.0f));
        auto* body = Box(c.name, {x, 20.0f, 0.0f}, c.kind, Vector3(1.0f), c.layer);
        body->GetComponent<engine::BoxCollider>()->SetIsTrigger(c.isTrigger);
        // Without gravity the dynamic bodies stay inside their zones while the frames run.
        if (c.kind == Kind::Dynamic) Body(body).SetUseGravity(false);
        x += 10.0f;
    }
    StepFrames(3);
    for (const Case& c : cases) {
        const bool reported = std::find(triggerLines.begin(), triggerLines.end(),
                                        std::string("Zone enter:") + c.name) != triggerLines.end();
        EXPECT_EQ(reported, c.reported) << c.name;
    }
}

TEST_F(PhysicsTriggerTest, AKinematicBodyMovedIntoATriggerEntersIt) {
    Trigger("Zone", {0.0f, 0.0f, 0.0f}, Vector3(2.0f));
    auto* mover = Box("Mover", {5.0f, 0.0f, 0.0f}, Kind::Kinematic);
    StepSeconds(3.0f);  // long enough for the kinematic body to fall asleep
    EXPECT_TRUE(triggerLines.empty());
    // The box now spans x = 0 to 1 inside a zone spanning -1 to 1. Moving the transform has to be
    // noticed although the body was asleep.
    mover->GetTransform().SetPosition({0.5f, 0.0f, 0.0f});
    StepSeconds(0.1f);
    EXPECT_EQ(triggerLines, (Lines{"Zone enter:Mover"}));
    StepSeconds(3.0f);  // resting inside, asleep: no further notifications
    EXPECT_EQ(triggerLines.size(), 1u);
}

TEST_F(PhysicsTriggerTest, ABodyThatComesToRestInsideATriggerStaysInside) {
    Floor();
    Trigger("Zone", {0.0f, 1.0f, 0.0f}, {6.0f, 2.0f, 6.0f});
    auto* cube = Box("Cube", {0.0f, 4.0f, 0.0f}, Kind::Dynamic);
    StepSeconds(4.0f);
    EXPECT_TRUE(Body(cube).IsSleeping());
    EXPECT_EQ(physics.Stats().frozen, 1);
    EXPECT_EQ(triggerLines, (Lines{"Zone enter:Cube"}));
    // Neither falling asleep nor waking may look like leaving and entering again.
    Body(cube).WakeUp();
    StepSeconds(1.0f);
    EXPECT_EQ(triggerLines, (Lines{"Zone enter:Cube"}));
}

}  // namespace
}  // namespace physics_test
