/*
 * Checks the engine's rigid bodies and box colliders by how they behave once simulated: falling
 * and resting, switching between kinematic and dynamic, taking forces and constraints, obeying
 * layers, and entering or leaving the simulation. A test builds objects with the fixture's Floor
 * and Box, steps time, then reads positions, velocities, ray hits or body counts. Many bounds
 * follow from free fall at about 9.81 m/s² and from unit cubes resting with their centres 0.5
 * above the floor. The last test runs once per choice of world parts, which must be made before
 * the fixture is constructed.
 */
#include <gtest/gtest.h>

#include "PhysicsFixture.h"

namespace physics_test {
namespace {

using engine::ForceMode;
using engine::RigidbodyConstraints;
using engine::Vector3;

using PhysicsBodyTest = PhysicsFixture;

// The drop of 4.5 m takes about 0.96 s, which leaves some two seconds for the cube to settle and
// fall asleep. Its velocity is then compared exactly: a sleeping body has to report zero, not a
// small remainder.
TEST_F(PhysicsBodyTest, DynamicBoxFallsAndRestsOnTheFloor) {
    Floor();
    auto* cube = Box("Cube", {0.0f, 5.0f, 0.0f}, Kind::Dynamic);
    StepSeconds(3.0f);
    EXPECT_NEAR(Position(cube).y, 0.5f, 0.02f);
    EXPECT_NEAR(Position(cube).x, 0.0f, 1e-3f);
    EXPECT_TRUE(Body(cube).IsSleeping());
    EXPECT_EQ(Body(cube).velocity(), Vector3(0.0f));
}

TEST_F(PhysicsBodyTest, KinematicBodyHoldsUntilMadeDynamicAndFollowsItsTransform) {
    Floor();
    auto* cube = Box("Cube", {0.0f, 5.0f, 0.0f}, Kind::Kinematic);
    StepSeconds(1.0f);
    EXPECT_EQ(Position(cube), Vector3(0.0f, 5.0f, 0.0f));

    // The transform is the truth for a kinematic body: queries find it where it was moved.
    cube->GetTransform().SetPosition({3.0f, 5.0f, 0.0f});
    // The moved cube spans y 4.5 to 5.5 and this ray runs from 10 down to 4, so it would hit if
    // the query already knew the new place. It misses because a transform set between steps
    // reaches queries only with SyncTransforms. The length also keeps the floor out of reach.
    EXPECT_FALSE(physics.Raycast({3.0f, 10.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 6.0f).has_value());
    physics.SyncTransforms();
    engine::RaycastHit hit;
    ASSERT_TRUE(physics.Raycast({3.0f, 10.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, hit));
    EXPECT_EQ(hit.collider->GetSceneObject().GetInstanceID(), cube->GetInstanceID());

    Body(cube).SetIsKinematic(false);
    StepSeconds(0.5f);
    // Half a second of free fall is about 1.2 m, from 5 to roughly 3.8.
    EXPECT_LT(Position(cube).y, 4.0f);
    StepSeconds(2.0f);
    EXPECT_NEAR(Position(cube).y, 0.5f, 0.02f);

    // And back: a kinematic body stays where its transform puts it.
    Body(cube).SetIsKinematic(true);
    cube->GetTransform().SetPosition({3.0f, 7.0f, 0.0f});
    StepSeconds(1.0f);
    EXPECT_EQ(Position(cube), Vector3(3.0f, 7.0f, 0.0f));
}

TEST_F(PhysicsBodyTest, ForceModesChangeTheVelocityAsDocumented) {
    struct Case {
        ForceMode mode;
        float expected;  // velocity after one step, for (1, 0, 0) on a 2 kg body at 1/50 s
    };
    // Force is scaled by the step and divided by the mass (1 * 0.02 / 2 = 0.01), Acceleration by
    // the step alone, Impulse is divided by the mass alone (1 / 2), and VelocityChange is taken as
    // it is.
    const Case cases[] = {
        {ForceMode::Force, 1.0f * 0.02f / 2.0f},
        {ForceMode::Acceleration, 0.02f},
        {ForceMode::Impulse, 0.5f},
        {ForceMode::VelocityChange, 1.0f},
    };
    float z = 0.0f;
    std::vector<engine::SceneObject*> cubes;
    for (const Case& c : cases) {
        // Each cube gets its own z, 3 apart, so that no contact between them can alter a velocity.
        auto* cube = Box("Cube", {0.0f, 10.0f, z += 3.0f}, Kind::Dynamic);
        Body(cube).SetMass(2.0f);
        Body(cube).SetUseGravity(false);
        Body(cube).SetAngularDrag(0.0f);
        Body(cube).AddForce({1.0f, 0.0f, 0.0f}, c.mode);
        cubes.push_back(cube);
    }
    // One explicit step, because the expected values hold for exactly one step of 0.02 s.
    physics.FixedStep(0.02f);
    for (std::size_t i = 0; i < cubes.size(); ++i) {
        EXPECT_NEAR(Body(cubes[i]).velocity().x, cases[i].expected, 1e-5f) << static_cast<int>(cases[i].mode);
        EXPECT_NEAR(Body(cubes[i]).velocity().y, 0.0f, 1e-6f);
    }
    // A continuous force acts for one step only.
    physics.FixedStep(0.02f);
    // Had the force stayed on, the second step would have brought this to 0.02.
    EXPECT_NEAR(Body(cubes[0]).velocity().x, 0.01f, 1e-5f);
}

TEST_F(PhysicsBodyTest, FrozenAxesNeitherTurnNorMove) {
    struct Case {
        RigidbodyConstraints constraints;
        Vector3 torque;
        bool turns;
    };
    const Case cases[] = {
        {RigidbodyConstraints::None, {1, 0, 0}, true},
        {RigidbodyConstraints::FreezeRotationX | RigidbodyConstraints::FreezeRotationY, {1, 0, 0}, false},
        {RigidbodyConstraints::FreezeRotationX | RigidbodyConstraints::FreezeRotationY, {0, 1, 0}, false},
        {RigidbodyConstraints::FreezeRotationX | RigidbodyConstraints::FreezeRotationY, {0, 0, 1}, true},
        {RigidbodyConstraints::FreezeRotation, {0, 0, 1}, false},
    };
    // Every case starts from the same spot, so the cube is destroyed at the end of each pass;
    // otherwise the next one would start inside it. A free axis turns at about 1 rad/s for 0.2 s,
    // some 11 degrees, well clear of the 1 degree that counts as turning.
    for (const Case& c : cases) {
        auto* cube = Box("Cube", {0.0f, 10.0f, 0.0f}, Kind::Dynamic);
        Body(cube).SetConstraints(c.constraints);
        Body(cube).SetUseGravity(false);
        Body(cube).AddTorque(c.torque, ForceMode::VelocityChange);
        StepSeconds(0.2f);
        const float angle = glm::degrees(glm::angle(cube->GetTransform().rotation()));
        EXPECT_EQ(angle > 1.0f, c.turns) << static_cast<int>(c.constraints) << " angle " << angle;
        world->DestroyImmediate(cube);
    }

    // Gravity stays on here: without the frozen axis the cube would drop about 1.2 m in this time.
    auto* cube = Box("Cube", {0.0f, 10.0f, 0.0f}, Kind::Dynamic);
    Body(cube).SetConstraints(RigidbodyConstraints::FreezePositionY);
    StepSeconds(0.5f);
    EXPECT_NEAR(Position(cube).y, 10.0f, 1e-4f);
}

TEST_F(PhysicsBodyTest, GravityFlagAndVelocity) {
    auto* cube = Box("Cube", {0.0f, 10.0f, 0.0f}, Kind::Dynamic);
    Body(cube).SetUseGravity(false);
    Body(cube).SetAngularDrag(0.0f);
    Body(cube).SetVelocity({2.0f, 0.0f, 0.0f});
    StepSeconds(1.0f);
    EXPECT_NEAR(Position(cube).x, 2.0f, 0.05f);
    EXPECT_NEAR(Position(cube).y, 10.0f, 1e-4f);
    Body(cube).SetUseGravity(true);
    StepSeconds(0.5f);
    // Gravity adds about 4.9 m/s downwards in half a second.
    EXPECT_LT(Body(cube).velocity().y, -4.0f);
    EXPECT_NEAR(Body(cube).velocity().x, 2.0f, 1e-3f);  // the re-add keeps a live body's motion
}

TEST_F(PhysicsBodyTest, SettingTheTransformOfADynamicBodyTeleportsIt) {
    auto* cube = Box("Cube", {0.0f, 10.0f, 0.0f}, Kind::Dynamic);
    StepSeconds(0.5f);
    cube->GetTransform().SetPosition({5.0f, 20.0f, 0.0f});
    // A single frame shows that the simulated pose does not overwrite the one just set. The cube
    // may fall a little within it, hence the loose bound on y and the tight one on x.
    StepFrames(1);
    EXPECT_NEAR(Position(cube).x, 5.0f, 1e-4f);
    EXPECT_GT(Position(cube).y, 19.0f);
}

TEST_F(PhysicsBodyTest, CollidersFollowTheLayerMatrixBothWays) {
    constexpr int kCubes = 3;
    constexpr int kGround = 4;
    Floor(kGround);
    physics.IgnoreLayerCollision(kCubes, kGround);
    // Asked with the layers swapped, since the ignored pair has no order.
    EXPECT_TRUE(physics.GetIgnoreLayerCollision(kGround, kCubes));
    auto* ghost = Box("Ghost", {0.0f, 2.0f, 0.0f}, Kind::Dynamic, Vector3(1.0f), kCubes);
    auto* solid = Box("Solid", {3.0f, 2.0f, 0.0f}, Kind::Dynamic, Vector3(1.0f), 0);
    StepSeconds(1.5f);
    EXPECT_LT(Position(ghost).y, -1.0f);
    EXPECT_NEAR(Position(solid).y, 0.5f, 0.02f);

    // Moving a body to another layer re-filters its pairs; so does changing the matrix.
    solid->SetLayer(kCubes);
    // The cube was already resting on the floor, so it falls only if the layer change also ends
    // that existing contact: about 1.2 m down from 0.5.
    StepSeconds(0.5f);
    EXPECT_LT(Position(solid).y, 0.0f);
    // Created while its layer still ignores the ground, then stepped only after the matrix allows
    // the pair again, so it must land.
    auto* late = Box("Late", {-3.0f, 2.0f, 0.0f}, Kind::Dynamic, Vector3(1.0f), kCubes);
    physics.IgnoreLayerCollision(kCubes, kGround, false);
    StepSeconds(1.5f);
    EXPECT_NEAR(Position(late).y, 0.5f, 0.02f);
}

TEST_F(PhysicsBodyTest, BodiesLeaveTheSimulationWithTheirObjectOrCollider) {
    auto* floor = Floor();
    auto* cube = Box("Cube", {0.0f, 0.5f, 0.0f}, Kind::Dynamic);
    StepFrames(2);
    EXPECT_EQ(physics.Stats().bodies, 2);

    cube->SetActive(false);
    // The count changes with SetActive itself; no step is needed in between.
    EXPECT_EQ(physics.Stats().bodies, 1);
    EXPECT_FALSE(physics.Raycast({0.0f, 5.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 4.0f).has_value());
    cube->SetActive(true);
    EXPECT_EQ(physics.Stats().bodies, 2);

    // Disabling its only collider takes the floor out of the simulation though its object stays
    // active, so the cube loses its support.
    floor->GetComponent<engine::BoxCollider>()->SetEnabled(false);
    StepSeconds(1.0f);
    EXPECT_LT(Position(cube).y, -2.0f);
    world->Destroy(cube);
    // Destroy takes effect with the frame, so one is run before counting. Zero bodies also
    // confirms that the floor with its disabled collider is not counted.
    StepFrames(1);
    EXPECT_EQ(physics.Stats().bodies, 0);
}

TEST_F(PhysicsBodyTest, ACopyOfATemplateIsABodyOfItsOwn) {
    Floor();
    auto* original = Box("Cube", {0.0f, 3.0f, 0.0f}, Kind::Kinematic, {2.0f, 1.0f, 1.0f});
    engine::SceneObject* copy =
        world->Instantiate(*original, Vector3(5.0f, 3.0f, 0.0f), engine::Quaternion(1, 0, 0, 0));
    const engine::Rigidbody* copied = copy->GetComponent<engine::Rigidbody>();
    ASSERT_NE(copied, nullptr);
    EXPECT_TRUE(copied->isKinematic());
    EXPECT_EQ(copy->GetComponent<engine::BoxCollider>()->size(), Vector3(2.0f, 1.0f, 1.0f));
    // Only the copy is released. If the two shared a body or its state, the original would not
    // still be exactly at its starting height.
    Body(copy).SetIsKinematic(false);
    StepSeconds(2.0f);
    EXPECT_NEAR(Position(copy).y, 0.5f, 0.02f);
    EXPECT_EQ(Position(original), Vector3(0.0f, 3.0f, 0.0f));
}

TEST_F(PhysicsBodyTest, ACollidersOnAChildMovesWithItsBodyWithoutFightingIt) {
    Floor();
    auto* cube = Box("Cube", {0.0f, 3.0f, 0.0f}, Kind::Dynamic);
    // The part has a collider but no Rigidbody, so it belongs to the cube's body. It lies wholly
    // inside the cube; as a separate body it would collide with the cube and push it aside, which
    // the checks on x and y would show.
    auto* part = world->CreateObject("Part", &cube->GetTransform());
    part->GetTransform().SetLocalPosition({0.0f, 0.2f, 0.0f});
    part->AddComponent<engine::BoxCollider>()->SetSize(Vector3(0.5f));
    StepSeconds(2.0f);
    EXPECT_NEAR(Position(cube).y, 0.5f, 0.02f);
    EXPECT_NEAR(Position(cube).x, 0.0f, 1e-3f);
    engine::RaycastHit hit;
    // At y = 0.7 the ray meets the cube's face at z = -0.5, after 4.5 units. The part's face at z
    // = -0.25 would give 4.75.
    ASSERT_TRUE(physics.Raycast({0.0f, 0.7f, -5.0f}, {0.0f, 0.0f, 1.0f}, hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);  // the cube's face; the part sits inside it
}

TEST_F(PhysicsBodyTest, ColliderCentreAndScaleShapeTheBody) {
    Floor();
    auto* cube = world->CreateObject("Offset");
    cube->GetTransform().SetPosition({0.0f, 5.0f, 0.0f});
    cube->GetTransform().SetLocalScale({2.0f, 2.0f, 2.0f});
    cube->AddComponent<engine::Rigidbody>();
    // The collider arrives after the Rigidbody and its centre is set later still, so the body has
    // to take up both. The scale of 2 applies to the centre too: 0.5 becomes 1 unit.
    auto* box = cube->AddComponent<engine::BoxCollider>();
    box->SetCenter({0.0f, 0.5f, 0.0f});
    StepSeconds(3.0f);
    // A 2-unit box whose centre sits 1 unit above the object's origin rests with the origin on
    // the floor.
    EXPECT_NEAR(Position(cube).y, 0.0f, 0.03f);
}

// Bullet's own world classes stand in for the engine's (for comparisons): a system made with them
// simulates and answers queries as one made with ours.
class PartsScope {
protected:
    // Saves the parts in use before replacing them, so that the destructor can put them back and
    // later tests are unaffected.
    explicit PartsScope(const engine::PhysicsParts& parts) : before_(engine::PhysicsSystem::Parts()) {
        engine::PhysicsSystem::UseParts(parts);
    }
    ~PartsScope() { engine::PhysicsSystem::UseParts(before_); }

private:
    engine::PhysicsParts before_;
};

// The order of the bases matters: they are constructed as declared and destroyed in reverse.
// PartsScope therefore installs the parts before PhysicsFixture is built and restores them only
// after it is gone.
class PhysicsPartsTest : public testing::WithParamInterface<bool>,
                         protected PartsScope,
                         public PhysicsFixture {
protected:
    // GetParam is static, so it can be called before the fixture exists. Both flags get the same
    // value: true selects the engine's parts, false Bullet's.
    PhysicsPartsTest() : PartsScope({.boxContacts = GetParam(), .world = GetParam()}) {}
};

TEST_P(PhysicsPartsTest, ABoxDroppedOnAStackRestsOnItAndARayFindsIt) {
    Floor();
    Box("Base", {0.0f, 0.5f, 0.0f}, Kind::Static);
    // Its centre stays over the base, whose top is at y = 1, so it should land without tipping and
    // rest at 1.5, with its own top at 2, where the ray must hit.
    engine::SceneObject* box = Box("Box", {0.2f, 4.0f, 0.0f}, Kind::Dynamic);
    StepSeconds(3.0f);
    EXPECT_NEAR(Position(box).y, 1.5f, 0.02f);
    EXPECT_NEAR(Position(box).x, 0.2f, 0.05f);
    const auto hit = physics.Raycast({0.2f, 5.0f, 0.0f}, {0.0f, -1.0f, 0.0f});
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider, box->GetComponent<engine::BoxCollider>());
    EXPECT_NEAR(hit->point.y, 2.0f, 0.02f);
}

INSTANTIATE_TEST_SUITE_P(Parts, PhysicsPartsTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& param) {
                             return param.param ? "Engine" : "Bullet";
                         });

}  // namespace
}  // namespace physics_test
