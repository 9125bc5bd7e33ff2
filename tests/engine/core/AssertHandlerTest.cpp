// Programming errors that must never happen reach the installable assert handler.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WorldFixture.h"
#include "engine/core/Assert.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Bullet.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"

namespace {

/// Records every failed assert instead of aborting, for the test's lifetime.
class RecordedAsserts {
public:
    // Installing a handler hands back the one before it, which is kept for the destructor. The
    // handler captures this object's address, so the object must not be copied. The text arrives
    // as views and is copied into strings that outlast the call.
    RecordedAsserts()
        : previous_(engine::SetAssertHandler(
              [this](std::string_view, std::string_view message, std::string_view file, int) {
                  messages.emplace_back(message);
                  files.emplace_back(file);
              })) {}
    // Without this, a later failed assert would call into a destroyed recorder.
    ~RecordedAsserts() { engine::SetAssertHandler(std::move(previous_)); }
    RecordedAsserts(const RecordedAsserts&) = delete;
    RecordedAsserts& operator=(const RecordedAsserts&) = delete;

    std::vector<std::string> messages;
    std::vector<std::string> files;

private:
    engine::AssertHandler previous_;
};

class StepsTheWorld final : public engine::ComponentOf<StepsTheWorld> {
public:
    int updates = 0;
    void Update() override {
        ++updates;
        // Update runs within a frame, so this is a nested step. When the handler returns instead
        // of aborting, the call has to come back without running a second frame.
        GetWorld().Step(1.0f / 60.0f);
    }
};

using AssertHandlerTest = testing_support::WorldFixture;

TEST_F(AssertHandlerTest, AStepInsideAFrameIsRefused) {
    RecordedAsserts asserts;
    auto* stepper = world->CreateObject("Stepper")->AddComponent<StepsTheWorld>();
    StepFrames(2);
    // Two outer frames with one nested call each give two messages.
    EXPECT_EQ(asserts.messages, (std::vector<std::string>{"World::Step was called during a frame",
                                                          "World::Step was called during a frame"}));
    EXPECT_EQ(stepper->updates, 2) << "the inner call ran no frame";
    EXPECT_EQ(world->GetTime().frameCount(), 2);
    // The refused call must not leave the world believing that it is still inside a frame.
    EXPECT_FALSE(world->InFrame());
}

/// Adds a collider from inside Bullet's step, which only a programming error can do.
void AddColliderDuringTheStep(btDynamicsWorld* dynamics, btScalar) {
    // The pointer is the one handed over together with the callback. It has to be read before the
    // reset below, which also clears Bullet's user info.
    auto* world = static_cast<engine::World*>(dynamics->getWorldUserInfo());
    world->CreateObject("Late")->AddComponent<engine::BoxCollider>();
    // Removes itself after the first call. Several fixed steps fit into the stepped time, and each
    // of them would otherwise add another collider and another message.
    dynamics->setInternalTickCallback(nullptr);
}

TEST_F(AssertHandlerTest, ABodyAddedDuringThePhysicsStepIsRefused) {
    RecordedAsserts asserts;
    auto& physics = engine::PhysicsSystem::Of(*world);
    world->CreateObject("Early")->AddComponent<engine::BoxCollider>();
    physics.BulletWorld().setInternalTickCallback(&AddColliderDuringTheStep, world.get());
    StepSeconds(0.1f);
    ASSERT_EQ(asserts.messages,
              (std::vector<std::string>{"a physics body was added during the physics step"}));
    EXPECT_NE(asserts.files[0].find("PhysicsSystem.cpp"), std::string::npos) << asserts.files[0];
    // The one body counted is Early's, added before the step.
    EXPECT_EQ(physics.Stats().bodies, 1) << "the late collider stays out of the simulation";
    // Added outside the step, the same collider registers.
    world->CreateObject("Later")->AddComponent<engine::BoxCollider>();
    StepFrames(1);
    EXPECT_EQ(physics.Stats().bodies, 2);
    // Still the single message from before, so the later collider was accepted without an assert.
    EXPECT_EQ(asserts.messages.size(), 1u);
}

TEST(AssertHandlerDeathTest, TheDefaultHandlerAborts) {
    // The threadsafe style runs the test again in a child process, so the abort does not end the
    // test program.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    engine::World world;
    world.CreateObject("Stepper")->AddComponent<StepsTheWorld>();
    // The expected text is a regular expression, which is why the parentheses are escaped.
    EXPECT_DEATH(world.Step(1.0f / 60.0f),
                 "assertion failed: !inFrame_ \\(World::Step was called during a frame\\)");
}

}  // namespace
