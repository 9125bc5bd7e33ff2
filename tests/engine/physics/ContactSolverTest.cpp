#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsFixture.h"

namespace physics_test {
namespace {

using engine::SceneObject;
using engine::Vector3;

/// The solver alone: no freezing, so that a body at rest is held by its contacts only.
class ContactSolverTest : public PhysicsFixture {
protected:
    ContactSolverTest() {
        engine::DebrisSettings settings = physics.debrisSettings();
        settings.enabled = false;
        physics.SetDebrisSettings(settings);
    }
};

// Cube on cube friction is 0.36, about 20 degrees: a cube put down on a shallower slope stays
// (it settles by a few millimetres), one on a steeper slope slides down. The friction of a face
// at rest is limited by the whole face's load, not by one point's.
TEST_F(ContactSolverTest, FrictionHoldsACubeOnASlopeShallowerThanItsAngleAndNotOnASteeperOne) {
    struct Case {
        float degrees;
        bool slides;
    };
    for (const Case c : {Case{10.0f, false}, Case{15.0f, false}, Case{30.0f, true}}) {
        const engine::Quaternion tilt = glm::angleAxis(glm::radians(c.degrees), Vector3(0.0f, 0.0f, 1.0f));
        SceneObject* slope = Box("Slope", {0.0f, 0.0f, 0.0f}, Kind::Static, {30.0f, 1.0f, 10.0f});
        slope->GetTransform().SetRotation(tilt);
        const Vector3 downhill = tilt * Vector3(-1.0f, 0.0f, 0.0f);
        SceneObject* cube = Box("Cube", tilt * Vector3(0.0f, 1.0f, 0.0f), Kind::Dynamic);
        cube->GetTransform().SetRotation(tilt);
        const Vector3 start = Position(cube);
        StepSeconds(2.0f);  // Bullet puts a body that slow to sleep after 2 s
        const float slid = glm::dot(Position(cube) - start, downhill);
        if (c.slides)
            EXPECT_GT(slid, 2.0f) << c.degrees << " degrees";
        else
            EXPECT_LT(std::abs(slid), 0.01f) << c.degrees << " degrees";
        world->DestroyImmediate(cube);
        world->DestroyImmediate(slope);
    }
}

// Friction at the centre of a face resists sliding but not turning about the normal: the twist
// row must stop a cube spun on the floor, as the friction of its corners would.
TEST_F(ContactSolverTest, ACubeSpunOnTheFloorStopsTurningWhereItIs) {
    Floor();
    SceneObject* cube = Box("Cube", {0.0f, 0.5f, 0.0f}, Kind::Dynamic);
    StepSeconds(0.5f);
    Body(cube).AddTorque({0.0f, 6.0f, 0.0f}, engine::ForceMode::VelocityChange);
    StepFrames();
    EXPECT_GT(std::abs(Body(cube).angularVelocity().y), 3.0f);
    StepSeconds(2.0f);
    EXPECT_LT(glm::length(Body(cube).angularVelocity()), 0.05f);
    EXPECT_LT(glm::length(Position(cube) - Vector3(0.0f, 0.5f, 0.0f)), 0.02f);
}

}  // namespace
}  // namespace physics_test
