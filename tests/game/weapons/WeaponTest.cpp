/*
 * Drives weapons directly, without installing them through the manager. A test makes a weapon,
 * hands it the bus and a configuration in Setup, fires it by a bus event or a held trigger, and
 * counts pulls, rounds, flying bullets or idle pool objects. Time moves only through the fixture's
 * stepping helpers, so delays can be checked frame by frame. Weapons share one bus, so a test that
 * uses several must detach or destroy one before firing the next.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>

#include "WeaponFixture.h"

namespace weapons_test {
namespace {

using cubeshot::GameState;
using engine::Vector3;

/// Exposes the damage draw of the base weapon.
class ProbeWeapon final : public engine::ComponentOf<ProbeWeapon, cubeshot::Weapon> {
public:
    int Draw() { return DrawDamage(); }
};

using WeaponTest = WeaponFixture;

TEST_F(WeaponTest, HoldingTheTriggerPullsAtTheCadenceCountedInFrames) {
    auto& weapon = MakeWeapon<cubeshot::Weapon>();
    weapon.Setup(*bus, Config(10));
    StepSeconds(0.6f);  // a standing start: the last pull (time 0) lies a full cadence back
    // Pulls come half a second apart, so a fourth would fall at 1.5 s. Releasing at 1.2 s keeps
    // well clear of it, and rounding to frames cannot change the count.
    Hold(weapon, 1.2f);
    EXPECT_EQ(pulls, 3) << "pulls at about 0, 0.5 and 1.0 s";
    EXPECT_EQ(playerDb->currentAmmo.Value(), 7);
    StepSeconds(1.0f);
    EXPECT_EQ(pulls, 3) << "released: no more pulls";
}

TEST_F(WeaponTest, OneUnitOfAmmunitionPaysForAWholeBurstOrSpread) {
    for (const char* name : {"Riffle", "Shotgun"}) {
        SCOPED_TRACE(name);
        // The cast gives both branches a common type, since pointers to two sibling classes do not
        // convert to each other.
        cubeshot::Weapon* weapon = std::string(name) == "Riffle"
                                       ? static_cast<cubeshot::Weapon*>(&MakeWeapon<cubeshot::Riffle>())
                                       : &MakeWeapon<cubeshot::Shotgun>();
        weapon->Setup(*bus, Config(1));
        const int before = FlyingBullets();
        bus->HandlePlayerShoot();
        EXPECT_EQ(playerDb->currentAmmo.Value(), 0);
        // The burst fires at 0, 0.1 and 0.2 s, so 0.35 s covers its last bullet with some frames
        // to spare.
        StepSeconds(0.35f);  // the burst's three bullets, 0.1 s apart
        EXPECT_EQ(FlyingBullets() - before, 3);
        bus->HandlePlayerShoot();  // nothing left: fires nothing, changes nothing
        StepFrames();
        EXPECT_EQ(FlyingBullets() - before, 3);
        EXPECT_EQ(playerDb->currentAmmo.Value(), 0);
        // Without this the riffle would also answer the shot meant for the shotgun in the next
        // round of the loop.
        weapon->Detach();
        StepSeconds(2.5f);  // the bullets run out of life
    }
}

TEST_F(WeaponTest, TheRiffleBurstIsSpreadOverTimeAndTheShotgunOverAngles) {
    auto& riffle = MakeWeapon<cubeshot::Riffle>();
    riffle.Setup(*bus, Config(1));
    bus->HandlePlayerShoot();
    EXPECT_EQ(FlyingBullets(), 1) << "the first bullet of the burst at once";
    StepSeconds(0.1f);
    EXPECT_EQ(FlyingBullets(), 2);
    riffle.Detach();
    // The riffle's bullets must be gone first, or their directions would be counted among the
    // shotgun's tilts.
    StepSeconds(2.5f);

    auto& shotgun = MakeWeapon<cubeshot::Shotgun>();
    shotgun.Setup(*bus, Config(1));
    bus->HandlePlayerShoot();
    std::set<float> tilts;
    for (const auto* bullet : world->FindObjectsOfType<cubeshot::Bullet>()) {
        if (!bullet->IsFlying()) continue;
        const Vector3 forward = bullet->GetTransform().forward();
        // The forward vector has length 1, so its negated y is the sine of the downward tilt: y =
        // -0.087 gives about 5 degrees.
        const float tilt = glm::degrees(std::asin(-forward.y));
        EXPECT_LE(std::abs(tilt), 5.0f + 1e-3f);
        EXPECT_NEAR(forward.x, 0.0f, 1e-5f) << "a tilt about X only";
        tilts.insert(tilt);
    }
    // Equal values collapse in a set, so three entries mean three different tilts.
    EXPECT_EQ(tilts.size(), 3u) << "each bullet draws its own tilt";
}

TEST_F(WeaponTest, DamageIsDrawnFromTheWholeRangeBothEndsIncluded) {
    auto& weapon = MakeWeapon<ProbeWeapon>();
    weapon.Setup(*bus, Config(1, 2, 4));
    std::map<int, int> drawn;
    constexpr int kDraws = 3000;
    for (int i = 0; i < kDraws; ++i) ++drawn[weapon.Draw()];
    // Checked before the loop, because reading drawn[damage] would add a missing value to the map.
    EXPECT_EQ(drawn.size(), 3u);
    // Each of the three values should come up about 1000 times, give or take 150. That is more
    // than five standard deviations, so chance alone hardly ever breaks it.
    for (const int damage : {2, 3, 4}) EXPECT_NEAR(drawn[damage], kDraws / 3, kDraws / 20) << damage;
}

TEST_F(WeaponTest, TheRocketIsHeldAtTheMuzzleFollowingTheAimThenLaunchedAlongIt) {
    auto& rpg = MakeWeapon<cubeshot::Rpg>();
    rpg.delayTime = 0.4f;
    rpg.Setup(*bus, Config(2));
    bus->HandlePlayerShoot();
    ASSERT_EQ(rpg.HeldRockets(), 1u);
    EXPECT_EQ(FlyingBullets(), 0);
    // All four cases are still idle, so the rocket's pull took none from the pool.
    EXPECT_EQ(pooler->IdleCount(cubeshot::PooledObjectType::PistolSleeve), 4u) << "no case";

    const Vector3 aim = kWeaponPoint + Vector3{5.0f, 3.0f, 10.0f};
    StepSeconds(0.2f);
    bus->OnAimPositionUpdate(aim);
    StepFrames();
    const auto* rocket = world->FindObjectsOfType<cubeshot::Bullet>().empty()
                             ? nullptr
                             : world->FindObjectsOfType<cubeshot::Bullet>().front();
    ASSERT_NE(rocket, nullptr);
    const Vector3 muzzle = rpg.bulletReleaseAnchor->position();
    EXPECT_LT(glm::length(rocket->GetTransform().position() - muzzle), 1e-4f) << "held at the muzzle";
    // The dot product of two unit vectors is the cosine of their angle; 0.9999 allows a little
    // under one degree.
    EXPECT_GT(glm::dot(rocket->GetTransform().forward(), glm::normalize(aim - kWeaponPoint)), 0.9999f);

    int frames = 0;
    // The limit of 60 frames ends the loop even if the rocket is never launched.
    while (rpg.HeldRockets() > 0 && frames < 60) {
        StepFrames();
        ++frames;
    }
    // The 0.2 s step is 12 frames and the aim update one more, so the loop should need 11 to reach
    // the 24 frames of 0.4 s.
    EXPECT_EQ(12 + 1 + frames, 24) << "0.4 s from the pull, in whole frames";
    EXPECT_TRUE(rocket->IsFlying());
    EXPECT_GT(glm::dot(rocket->GetTransform().forward(), glm::normalize(aim - kWeaponPoint)), 0.9999f)
        << "launched along the aim of the moment";
}

TEST_F(WeaponTest, ARocketHeldWhenItsWeaponGoesReturnsToThePool) {
    // Replaced by the manager (detached at once), or destroyed with its scene.
    for (const bool replaced : {true, false}) {
        SCOPED_TRACE(replaced ? "replaced" : "destroyed");
        auto& rpg = MakeWeapon<cubeshot::Rpg>();
        rpg.delayTime = 0.4f;
        rpg.Setup(*bus, Config(2));
        // Counted before the pull, which takes a rocket out of the pool.
        const std::size_t idle = pooler->IdleCount(cubeshot::PooledObjectType::RPGBullet);
        bus->HandlePlayerShoot();
        StepFrames(3);
        ASSERT_EQ(rpg.HeldRockets(), 1u);
        if (replaced) {
            rpg.Detach();
            EXPECT_EQ(pooler->IdleCount(cubeshot::PooledObjectType::RPGBullet), idle) << "back at once";
        }
        // Destroying a weapon that was already detached must not hand the rocket back twice; the
        // idle count would then exceed its starting value.
        world->Destroy(&rpg.GetSceneObject());
        StepFrames();
        EXPECT_EQ(pooler->IdleCount(cubeshot::PooledObjectType::RPGBullet), idle) << "the rocket is back";
        // One second is longer than the 0.4 s delay, so a launch still pending would show up here.
        StepSeconds(1.0f);
        EXPECT_EQ(FlyingBullets(), 0) << "and never launched";
    }
}

TEST_F(WeaponTest, APressOutsidePlayNeitherShootsNorTurnsButTheAimStillTurns) {
    bus->HandleChangeGameState(GameState::MainMenu);
    auto& weapon = MakeWeapon<cubeshot::Weapon>();
    weapon.Setup(*bus, Config(5));
    // With a full cadence behind it, the weapon could pull at once, so zero pulls below can only
    // be due to the game state.
    StepSeconds(0.6f);
    const auto rotation = weapon.GetTransform().rotation();
    const Vector3 aside = kWeaponPoint + Vector3{10.0f, 0.0f, 10.0f};
    bus->OnShootStarted(aside);
    EXPECT_FALSE(weapon.IsShooting());
    EXPECT_EQ(weapon.GetTransform().rotation(), rotation);
    StepSeconds(1.0f);
    EXPECT_EQ(pulls, 0);
    bus->OnAimPositionUpdate(aside);
    EXPECT_GT(glm::dot(weapon.GetTransform().forward(), glm::normalize(aside - kWeaponPoint)), 0.9999f);

    // Shooting that began in play goes on pulling outside it, but fires nothing.
    bus->HandleChangeGameState(GameState::Game);
    bus->OnShootStarted(aside);
    bus->HandleChangeGameState(GameState::WinResult);
    StepSeconds(0.6f);
    // Pulls are still announced in the result state, but the count stays at 5 because no shot is
    // fired or paid for.
    EXPECT_GE(pulls, 1);
    EXPECT_EQ(playerDb->currentAmmo.Value(), 5);
}

TEST_F(WeaponTest, AWeaponWithoutAnAnimatorIsReportedAndNeverFires) {
    // The object is built by hand instead of through MakeWeapon, so it has no animator. Setup
    // reports that and returns, and a later shot must pass without effect.
    engine::SceneObject* root = world->CreateObject("Bare");
    auto* weapon = root->AddComponent<cubeshot::Weapon>();
    weapon->Setup(*bus, Config(5));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Missing weapon animator on weapon"));
    bus->HandlePlayerShoot();
    EXPECT_EQ(FlyingBullets(), 0);
}

TEST_F(WeaponTest, CasesAreThrownAndGoBackAfterTheirTime) {
    auto& weapon = MakeWeapon<cubeshot::Weapon>();
    weapon.Setup(*bus, Config(5));
    bus->HandlePlayerShoot();
    // One of the four pooled cases is in the air; it is back by 2.1 s.
    EXPECT_EQ(pooler->IdleCount(cubeshot::PooledObjectType::PistolSleeve), 3u);
    StepSeconds(2.1f);
    EXPECT_EQ(pooler->IdleCount(cubeshot::PooledObjectType::PistolSleeve), 4u);
}

}  // namespace
}  // namespace weapons_test
