#include <gtest/gtest.h>

#include "engine/physics/DynamicsWorld.h"

namespace physics_test {
namespace {

// The world skips Bullet's predicted contacts only while no body sweeps: a fast ball with a sweep
// threshold is slowed by a thin plate in its path within the step, and without one it tunnels
// through.
struct SweepCase {
    const char* name;
    float threshold;  ///< the ball's sweep threshold (0: none)
    bool stopped;
};

class DynamicsWorldSweepTest : public testing::TestWithParam<SweepCase> {};

TEST_P(DynamicsWorldSweepTest, AFastBallMeetsAThinPlateOnlyWhenItSweeps) {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    engine::DynamicsWorld world(&dispatcher, &broadphase, &solver, &configuration);
    world.setGravity(btVector3(0, 0, 0));

    btBoxShape plateShape(btVector3(2.0f, 0.01f, 2.0f));
    btRigidBody plate(0.0f, nullptr, &plateShape);
    world.addRigidBody(&plate);

    btSphereShape ballShape(0.05f);
    btVector3 inertia(0, 0, 0);
    ballShape.calculateLocalInertia(1.0f, inertia);
    btRigidBody ball(1.0f, nullptr, &ballShape, inertia);
    ball.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.5f, 0)));
    ball.setLinearVelocity(btVector3(0, -50.0f, 0));  // a metre a step, against a plate 2 cm thick
    ball.setCcdMotionThreshold(GetParam().threshold);
    ball.setCcdSweptSphereRadius(0.04f);
    world.addRigidBody(&ball);

    world.stepSimulation(1.0f / 50.0f, 0, 1.0f / 50.0f);
    const btScalar height = ball.getWorldTransform().getOrigin().y();
    EXPECT_EQ(height > 0.0f, GetParam().stopped) << "the ball is at " << height;
    // Stopping at the plate takes the contact Bullet predicts from the sweep: the sweep alone
    // would only halt the ball there, still at full speed.
    if (GetParam().stopped) {
        EXPECT_GT(ball.getLinearVelocity().y(), -40.0f);
    }
    world.removeRigidBody(&ball);
    world.removeRigidBody(&plate);
}

INSTANTIATE_TEST_SUITE_P(Sweeps, DynamicsWorldSweepTest,
                         testing::Values(SweepCase{"Sweeping", 0.01f, true},
                                         SweepCase{"NotSweeping", 0.0f, false}),
                         [](const testing::TestParamInfo<SweepCase>& sweep) { return sweep.param.name; });

}  // namespace
}  // namespace physics_test
