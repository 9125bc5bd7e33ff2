/*
 * Fires pooled bullets at small sculptures and checks damage, timing and what happens on arrival.
 * A launch settles the flight time, the next two frames query the blast and deal the damage, and
 * the knock and the explosion wait until the flight time has run out. The damage tests therefore
 * read cube health in mid-flight. Distances count in the picture plane, without depth.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BulletFixture.h"

namespace weapons_test {
namespace {

using cubeshot::AxesType;
using cubeshot::PooledObjectType;
using engine::Vector3;

// Far above the largest hit in the damage tables, 10.5, so those cubes survive and the loss can be
// read from their health.
constexpr float kHealth = 100.0f;
const Vector3 kCentre{0.0f, 5.0f, 0.0f};

struct Probe {
    Vector3 offset;  ///< from the struck cube's centre
    float damage;    ///< expected damage; 0: not registered
};

class BulletTest : public BulletFixture {
protected:
    /// Shoots the centre cube of a sculpture made of it and the probes; the damage taken by each
    /// cube once the hits are registered (the centre cube first).
    std::vector<float> Shoot(cubeshot::DestructionController& controller, float damage, float radius) {
        auto& bullet = Fire(kCentre, damage, radius);
        StepFrames(3);  // registered by now, still in flight
        std::vector<float> taken;
        for (const auto& ref : controller.AllCubes()) {
            const cubeshot::Cube* cube = ref.Get();
            // ASSERT_NE cannot be used in a function that returns a value, so a lost cube is
            // reported here and entered as 0, which keeps the later entries at their indices.
            EXPECT_NE(cube, nullptr);
            taken.push_back(cube != nullptr ? kHealth - cube->Health() : 0.0f);
        }
        EXPECT_TRUE(bullet.IsFlying());
        return taken;
    }

    static std::vector<Vector3> Positions(const std::vector<Probe>& probes) {
        // The struck cube goes first, which makes probe i cube i + 1.
        std::vector<Vector3> positions{kCentre};
        for (const Probe& p : probes) positions.push_back(kCentre + p.offset);
        return positions;
    }
};

TEST_F(BulletTest, DamageFallsOffWithThePictureDistanceAndTheRimRule) {
    struct Setting {
        const char* name;
        bool rim;
        float centre;
        std::vector<Probe> probes;
    };
    // The figures fit damage * f with f = 1.05 - distance / radius. At distance 1 and radius 2, f
    // = 0.55 and a shot of 10 takes 5.5; the struck cube takes 10.5. With the rim rule, distance
    // 1.2 gives f = 0.45, below the threshold, so 4.5 * 0.3 = 1.35.
    const std::vector<Setting> settings = {
        {"no random rules",
         false,
         10.5f,
         {{{1.0f, 0, 0}, 5.5f}, {{0, -1.2f, 0}, 4.5f}, {{-2.0f, 0, 0}, 0.5f}, {{0, 2.1f, 0}, 0.0f}}},
        // Rim threshold 0.5, rim factor 0.3: f = 0.55 keeps its damage, f = 0.45 and below take 30 %.
        {"rim rule",
         true,
         10.5f,
         {{{1.0f, 0, 0}, 5.5f}, {{0, -1.2f, 0}, 1.35f}, {{-2.0f, 0, 0}, 0.15f}, {{0, 2.1f, 0}, 0.0f}}},
    };
    for (const Setting& s : settings) {
        SCOPED_TRACE(s.name);
        bulletConfig->isActiveDamageRandom = s.rim;
        // Equal minimum and maximum leave each random draw one possible value, so the expected
        // figures do not depend on the seed.
        bulletConfig->minRandomDamageRadiusPercent = bulletConfig->maxRandomDamageRadiusPercent = 0.5f;
        bulletConfig->minRandomDamagePercent = bulletConfig->maxRandomDamagePercent = 0.3f;
        auto& controller = Sculpture(Positions(s.probes), static_cast<int>(kHealth));
        const auto taken = Shoot(controller, 10.0f, 2.0f);
        EXPECT_NEAR(taken[0], s.centre, 1e-4f) << "the struck cube takes the largest damage";
        for (std::size_t i = 0; i < s.probes.size(); ++i)
            EXPECT_NEAR(taken[i + 1], s.probes[i].damage, 1e-4f) << "probe " << i;
        // Covers the rest of the 0.2 s flight and the 0.5 s explosion, so both are over before the
        // sculpture is destroyed and the next setting starts.
        StepSeconds(1.0f);
        world->DestroyImmediate(&controller.GetSceneObject());
    }
}

// The cut lies 0.5 * 2 = 1 unit from the struck cube. Horizontal drops only cubes further right:
// 1.1 goes, while 0.9 and -1.9 stay. Vertical cuts above and below, and 1.5 to the side stays.
// Cubes that are kept take the usual falloff damage, at 0.9 for instance 10 * (1.05 - 0.45) = 6.
TEST_F(BulletTest, TheCutKeepsABandOrTheLeftSide) {
    struct Setting {
        AxesType axes;
        std::vector<Probe> probes;
    };
    // Threshold 0.5 and radius 2.
    const std::vector<Setting> settings = {
        {AxesType::Horizontal,
         {{{0.9f, 0, 0}, 6.0f}, {{1.1f, 0, 0}, 0.0f}, {{-1.9f, 0, 0}, 1.0f}, {{0, 1.5f, 0}, 3.0f}}},
        {AxesType::Vertical,
         {{{0, 0.9f, 0}, 6.0f},
          {{0, 1.1f, 0}, 0.0f},
          {{0, -0.9f, 0}, 6.0f},
          {{0, -1.1f, 0}, 0.0f},
          {{1.5f, 0, 0}, 3.0f}}},
    };
    bulletConfig->isActiveAxisRandom = true;
    bulletConfig->minRandomCutRadiusPercent = bulletConfig->maxRandomCutRadiusPercent = 0.5f;
    for (const Setting& s : settings) {
        SCOPED_TRACE(s.axes == AxesType::Horizontal ? "horizontal" : "vertical");
        auto& controller = Sculpture(Positions(s.probes), static_cast<int>(kHealth));
        // Seeded straight before the launch, because another draw from the world's generator in
        // between could change the axis.
        SeedForAxes(s.axes);
        const auto taken = Shoot(controller, 10.0f, 2.0f);
        EXPECT_NEAR(taken[0], 10.5f, 1e-4f);
        for (std::size_t i = 0; i < s.probes.size(); ++i)
            EXPECT_NEAR(taken[i + 1], s.probes[i].damage, 1e-4f) << "probe " << i;
        StepSeconds(1.0f);
        world->DestroyImmediate(&controller.GetSceneObject());
    }
}

TEST_F(BulletTest, ACutThresholdOfOneRemovesEvenTheStruckCube) {
    bulletConfig->isActiveAxisRandom = true;
    // A threshold of 0.5 leaves the struck cube its 10.5; at 1 the kept part shrinks to nothing,
    // so even distance 0 is cut.
    bulletConfig->minRandomCutRadiusPercent = bulletConfig->maxRandomCutRadiusPercent = 1.0f;
    auto& controller = Sculpture({kCentre}, static_cast<int>(kHealth));
    const auto taken = Shoot(controller, 10.0f, 2.0f);
    EXPECT_EQ(taken[0], 0.0f);
}

TEST_F(BulletTest, TimelineRegistersOverTwoFramesAndPushesOnArrival) {
    Floor();
    auto& controller = Sculpture({kCentre, kCentre + Vector3(1, 0, 0)});
    auto& struck = CubeAt(controller, 0);
    const std::size_t idleExplosions = Idle(PooledObjectType::ExplosionVfx);
    int knocks = 0;
    controller.CubeDestroyed.Subscribe([&](cubeshot::Cube&) { ++knocks; });

    auto& bullet = Fire(kCentre, 12.0f, 2.0f);
    // 10 units in the picture plane at 50 units a second.
    EXPECT_NEAR(bullet.FlyTimeToTarget(), 0.2f, 1e-5f);
    EXPECT_TRUE(bullet.IsRegisteringHits());
    StepFrames();  // the blast query
    EXPECT_EQ(struck.Health(), 10.0f);
    EXPECT_TRUE(bullet.IsRegisteringHits());
    StepFrames();  // the damage
    EXPECT_FALSE(bullet.IsRegisteringHits());
    // 12 * 1.05 = 12.6, and health is not clamped at zero. The neighbour at distance 1 takes 12 *
    // 0.55 = 6.6 and survives with 3.4.
    EXPECT_FLOAT_EQ(struck.Health(), 10.0f - 12.6f);
    EXPECT_FALSE(struck.CanHitting());
    EXPECT_TRUE(struck.Body()->isKinematic()) << "doomed, but still in place";
    EXPECT_EQ(bullet.CollisionCubes().size(), 2u);
    EXPECT_EQ(knocks, 0);

    int arrivalFrame = 0;
    // The cap of 60 frames ends the loop even if the bullet stays active. Two frames were stepped
    // before it, hence the + 2 below.
    while (bullet.GetSceneObject().ActiveSelf() && arrivalFrame < 60) {
        StepFrames();
        ++arrivalFrame;
    }
    // 0.2 s of 1/60 s frames, the launch frame included (float sums may round to the next frame).
    EXPECT_NEAR(arrivalFrame + 2, 12, 1) << "arrives on the frame its flight time runs out";
    EXPECT_EQ(knocks, 1);
    EXPECT_FALSE(struck.Body()->isKinematic());
    const cubeshot::Cube* survivor = FindCube(controller, 1);
    ASSERT_NE(survivor, nullptr);
    ASSERT_NE(survivor->Body(), nullptr);
    EXPECT_TRUE(survivor->Body()->isKinematic()) << "the survivor only wobbles";
    EXPECT_EQ(Idle(PooledObjectType::ExplosionVfx), idleExplosions - 1);
    EXPECT_FLOAT_EQ(bullet.FlyTimeToTarget(), 0.0f) << "reset on its way back to the pool";
    EXPECT_TRUE(bullet.CollisionCubes().empty());
    StepSeconds(kExplosionTime + 0.1f);
    EXPECT_EQ(Idle(PooledObjectType::ExplosionVfx), idleExplosions)
        << "the explosion went back after playing";
    EXPECT_TRUE(log.Messages(engine::LogLevel::Warning).empty());
}

TEST_F(BulletTest, ABulletThatFindsNothingFliesItsLifetimeAndReturnsWithoutExplosion) {
    auto& controller = Sculpture({kCentre});
    const std::size_t idleExplosions = Idle(PooledObjectType::ExplosionVfx);
    // Passes 10 units beside the cube with a radius of 2, so there is nothing to register and the
    // flight time is the full 2 s lifetime.
    auto& bullet = Fire(kCentre + Vector3(10.0f, 0, 0), 10.0f, 2.0f);
    EXPECT_EQ(bullet.FlyTimeToTarget(), 2.0f);
    EXPECT_FALSE(bullet.IsRegisteringHits());
    StepSeconds(1.9f);
    EXPECT_TRUE(bullet.GetSceneObject().ActiveSelf());
    StepSeconds(0.2f);
    EXPECT_FALSE(bullet.GetSceneObject().ActiveSelf());
    EXPECT_EQ(Idle(PooledObjectType::ExplosionVfx), idleExplosions);
    const cubeshot::Cube* cube = FindCube(controller, 0);
    ASSERT_NE(cube, nullptr);
    EXPECT_EQ(cube->Health(), 10.0f);
}

TEST_F(BulletTest, AFlightShorterThanTheRegistrationExplodesButDamagesNothing) {
    auto& controller = Sculpture({kCentre});
    const std::size_t idleExplosions = Idle(PooledObjectType::ExplosionVfx);
    // Start and target are only 0.1 apart in the picture plane: 0.1 / 50 = 0.002 s, less than one
    // 1/60 s frame. The bullet arrives before its two frames of registration are done, so the 50
    // damage is not dealt.
    auto& bullet = Fire(kCentre, 50.0f, 2.0f, kCentre + Vector3(0.1f, 0.0f, -20.0f));
    StepFrames(2);
    EXPECT_FALSE(bullet.GetSceneObject().ActiveSelf());
    EXPECT_EQ(Idle(PooledObjectType::ExplosionVfx), idleExplosions - 1);
    const cubeshot::Cube* cube = FindCube(controller, 0);
    ASSERT_NE(cube, nullptr);
    EXPECT_EQ(cube->Health(), 10.0f);
    EXPECT_TRUE(cube->CanHitting());
}

TEST_F(BulletTest, ACubeDoomedByOneBulletIsSkippedByTheNext) {
    auto& controller = Sculpture({kCentre});
    auto& cube = CubeAt(controller, 0);
    int knocks = 0;
    cube.HitCallback.Subscribe([&] { ++knocks; });
    auto& first = Fire(kCentre, 10.0f, 2.0f);
    auto& second = Fire(kCentre, 10.0f, 2.0f);
    StepFrames(2);
    // Both bullets register in the same frames; checking the sum leaves open which of them got the
    // cube. A second hit would bring the health to -11.
    EXPECT_EQ(first.CollisionCubes().size() + second.CollisionCubes().size(), 1u);
    EXPECT_FLOAT_EQ(cube.Health(), -0.5f);
    StepUntilReturned(first);
    StepUntilReturned(second);
    EXPECT_EQ(knocks, 1);
}

TEST_F(BulletTest, AShotKnocksCubesIntoAHoleThatPays) {
    Floor(0.0f, 0.0f, 6.0f);
    Hole(0.0f, 0.0f, 6.0f);
    std::vector<Vector3> wall;
    for (int x = -1; x <= 1; ++x)
        for (int y = 2; y <= 4; ++y) wall.emplace_back(static_cast<float>(x), static_cast<float>(y), 0.0f);
    auto& controller = Sculpture(wall, 1);
    HoleManager(2);

    std::vector<std::string> events;
    controller.CubeDestroyed.Subscribe([&](cubeshot::Cube&) { events.push_back("knocked"); });
    controller.DestructedCallback.Subscribe([&] { events.push_back("destructed"); });
    playerDb->moneyAmount.DataChanged.Subscribe(
        [&](int value) { events.push_back("money " + std::to_string(value)); });

    // The blast reaches the corners too: at distance 1.414, f = 1.05 - 1.414 / 1.5 = 0.107, and 20
    // * f is about 2.1 against a health of 1.
    Fire({0.0f, 3.0f, 0.0f}, 20.0f, 1.5f);
    StepSeconds(3.0f);

    // 95 % of 9 cubes is 8: the level is won at the 8th knock and again at the 9th.
    std::vector<std::string> expected(7, "knocked");
    // For the 8th and the 9th cube, `destructed` is raised before the `knocked` of the same cube.
    for (const char* e : {"destructed", "knocked", "destructed", "knocked"}) expected.emplace_back(e);
    // Nine cubes at 2 each give running totals of 2 to 18, after the last knock because the cubes
    // must first fall into the hole.
    for (int paid = 2; paid <= 18; paid += 2) expected.push_back("money " + std::to_string(paid));
    EXPECT_EQ(events, expected);
    EXPECT_EQ(playerDb->currentLevelEarnings, 18);
    // Paid cubes are deactivated and not destroyed, so the refs still resolve.
    for (const auto& ref : controller.AllCubes()) {
        const cubeshot::Cube* cube = ref.Get();
        ASSERT_NE(cube, nullptr);
        EXPECT_FALSE(cube->GetSceneObject().ActiveSelf());
    }
}

}  // namespace
}  // namespace weapons_test
