#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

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

/// Boxes dropped in a few heaps on a floor, in a world of the engine's kind or of Bullet's.
template <typename WorldType>
class Heaps {
public:
    Heaps() : dispatcher_(&configuration_), world_(&dispatcher_, &broadphase_, &solver_, &configuration_) {
        world_.setGravity(btVector3(0, -9.81f, 0));
        floor_ = std::make_unique<btRigidBody>(0.0f, nullptr, &floorShape_);
        floor_->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -1, 0)));
        world_.addRigidBody(floor_.get());
        btVector3 inertia(0, 0, 0);
        boxShape_.calculateLocalInertia(1.0f, inertia);
        for (int heap = 0; heap < 4; ++heap)
            for (int level = 0; level < 6; ++level)
                for (int k = 0; k < 3; ++k) {
                    auto& box = boxes_.emplace_back(
                        std::make_unique<btRigidBody>(1.0f, nullptr, &boxShape_, inertia));
                    const btVector3 at(static_cast<float>(heap) * 4.0f + 0.3f * static_cast<float>(k - 1),
                                       0.6f + 1.05f * static_cast<float>(level),
                                       0.2f * static_cast<float>((level + k) % 3) - 0.2f);
                    box->setWorldTransform(btTransform(
                        btQuaternion(0.1f * static_cast<float>(k), 0.05f * static_cast<float>(level), 0),
                        at));
                    box->setFriction(0.6f);
                    world_.addRigidBody(box.get());
                }
    }
    Heaps(const Heaps&) = delete;
    Heaps& operator=(const Heaps&) = delete;
    ~Heaps() {
        for (auto& box : boxes_) world_.removeRigidBody(box.get());
        world_.removeRigidBody(floor_.get());
    }

    void Step() { world_.stepSimulation(1.0f / 50.0f, 0, 1.0f / 50.0f); }
    const std::vector<std::unique_ptr<btRigidBody>>& Boxes() const { return boxes_; }

private:
    btDefaultCollisionConfiguration configuration_;
    btCollisionDispatcher dispatcher_;
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    WorldType world_;
    btBoxShape floorShape_{btVector3(20.0f, 1.0f, 20.0f)};
    btBoxShape boxShape_{btVector3(0.5f, 0.5f, 0.5f)};
    std::unique_ptr<btRigidBody> floor_;
    std::vector<std::unique_ptr<btRigidBody>> boxes_;
};

// The engine's world hands the islands to the solver in Bullet's order, so a simulation of heaps
// that collapse, rest and fall asleep matches Bullet's own to the bit.
TEST(DynamicsWorldIslandTest, HeapsMoveAsInBulletsWorldToTheBit) {
    Heaps<engine::DynamicsWorld> ours;
    Heaps<btDiscreteDynamicsWorld> bullets;
    int asleep = 0;
    for (int step = 0; step < 400; ++step) {
        ours.Step();
        bullets.Step();
        for (std::size_t i = 0; i < ours.Boxes().size(); ++i) {
            const btTransform& a = ours.Boxes()[i]->getWorldTransform();
            const btTransform& b = bullets.Boxes()[i]->getWorldTransform();
            ASSERT_EQ(std::memcmp(&a, &b, sizeof a), 0) << "box " << i << " differs at step " << step;
        }
    }
    for (const auto& box : ours.Boxes()) asleep += box->getActivationState() == ISLAND_SLEEPING ? 1 : 0;
    EXPECT_GT(asleep, 0) << "no island fell asleep: the sleeping path went untested";
}

}  // namespace
}  // namespace physics_test
