#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsFixture.h"
#include "engine/physics/Bullet.h"
#include "engine/physics/ContactSolver.h"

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

// The game's kinematic bodies are static ones to Bullet, but a Bullet kinematic body is in no
// island: the solver meets it only through a contact, and must take it in then. One sliding under
// a cube at its own velocity drags the cube along.
TEST(ContactSolverKinematicTest, ABulletKinematicBodyDragsACubeOnIt) {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    btDbvtBroadphase broadphase;
    engine::ContactSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &configuration);
    world.setGravity(btVector3(0, -9.81f, 0));

    btBoxShape plateShape(btVector3(3.0f, 0.5f, 3.0f));
    btRigidBody plate(0.0f, nullptr, &plateShape);
    plate.setCollisionFlags(plate.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    plate.setActivationState(DISABLE_DEACTIVATION);
    plate.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
    plate.setFriction(1.0f);
    world.addRigidBody(&plate);

    btBoxShape cubeShape(btVector3(0.5f, 0.5f, 0.5f));
    btVector3 inertia(0, 0, 0);
    cubeShape.calculateLocalInertia(1.0f, inertia);
    btRigidBody cube(1.0f, nullptr, &cubeShape, inertia);
    cube.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.5f, 0)));
    cube.setFriction(1.0f);
    world.addRigidBody(&cube);

    const btScalar dt = 1.0f / 50.0f;
    const btVector3 velocity(1.0f, 0, 0);
    plate.setLinearVelocity(velocity);
    for (int step = 0; step < 50; ++step) {
        btTransform pose = plate.getWorldTransform();
        pose.setOrigin(pose.getOrigin() + velocity * dt);
        plate.setWorldTransform(pose);
        world.stepSimulation(dt, 0, dt);
    }
    EXPECT_NEAR(cube.getWorldTransform().getOrigin().y(), 0.5f, 0.05f);
    EXPECT_GT(cube.getWorldTransform().getOrigin().x(), 0.7f);
    world.removeRigidBody(&cube);
    world.removeRigidBody(&plate);
}

}  // namespace
}  // namespace physics_test
