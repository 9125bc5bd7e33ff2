#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "PhysicsFixture.h"
#include "engine/physics/Bullet.h"

namespace physics_test {
namespace {

using engine::Vector3;
using Lines = std::vector<std::string>;

/// A wall of touching unit boxes registered one by one in grid order, as a level loads, before
/// any physics step.
class PhysicsLoadTest : public PhysicsFixture {
protected:
    std::vector<engine::SceneObject*> Wall(int side, Kind kind) {
        std::vector<engine::SceneObject*> cubes;
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                cubes.push_back(Box("Cube", {static_cast<float>(x), static_cast<float>(y), 0.0f}, kind));
        return cubes;
    }
    /// The deeper of the broadphase's two trees.
    int TreeDepth() {
        auto& broadphase = static_cast<btDbvtBroadphase&>(*physics.BulletWorld().getBroadphase());
        return std::max(btDbvt::maxdepth(broadphase.m_sets[0].m_root),
                        btDbvt::maxdepth(broadphase.m_sets[1].m_root));
    }
};

TEST_F(PhysicsLoadTest, ABoxWallRegisteredOneByOneKeepsTheBroadphaseTreeShallow) {
    Wall(64, Kind::Static);
    // Bullet's own one-by-one insertion makes this tree 127 deep (twice the wall's width).
    EXPECT_TRUE(physics.Raycast({10.0f, 10.0f, -5.0f}, {0.0f, 0.0f, 1.0f}).has_value());
    EXPECT_LE(TreeDepth(), 36);
    StepFrames(3);  // still bodies move to the other tree on the first steps
    EXPECT_LE(TreeDepth(), 36);
    EXPECT_EQ(physics.Stats().statics, 64 * 64);
}

TEST_F(PhysicsLoadTest, CollidersAddedAndRemovedBeforeTheFirstStepAreSeenExactlyAsTheyStand) {
    auto cubes = Wall(12, Kind::Kinematic);
    for (std::size_t i = 0; i < cubes.size(); i += 3) world->DestroyImmediate(cubes[i]);
    // A body switched to dynamic and back before any step is taken out and put back each time.
    auto& body = Body(cubes[1]);
    body.SetIsKinematic(false);
    body.SetIsKinematic(true);
    Trigger("Zone", {5.5f, 5.5f, 0.0f}, {1.8f, 1.8f, 1.8f});

    // Cube i is at (i % 12, i / 12): every third one is gone.
    std::array<engine::Collider*, 256> found{};
    EXPECT_EQ(physics.OverlapSphereNonAlloc({5.5f, 5.5f, 0.0f}, 30.0f, found, engine::kAllLayers,
                                            engine::QueryTriggers::Ignore),
              96);
    auto hit = physics.Raycast({0.0f, 0.0f, -5.0f}, {0.0f, 0.0f, 1.0f});  // cube 0 is gone
    EXPECT_FALSE(hit.has_value());
    hit = physics.Raycast({1.0f, 0.0f, -5.0f}, {0.0f, 0.0f, 1.0f});
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(&hit->collider->GetSceneObject(), cubes[1]);

    // The bodies registered with the trigger in one batch meet it in the first step: of the
    // four cubes around its centre (65, 66, 77, 78) two are gone.
    StepFrames(2);  // the first physics step falls in the second frame
    EXPECT_EQ(triggerLines, (Lines{"Zone enter:Cube", "Zone enter:Cube"}));
    EXPECT_EQ(physics.Stats().triggerPairs, 2);
}

}  // namespace
}  // namespace physics_test
