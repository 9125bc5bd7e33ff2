#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "AimingFixture.h"
#include "engine/ui/PointerInput.h"

namespace weapons_test {
namespace {

using cubeshot::WeaponType;
using engine::Vector2;
using engine::Vector3;

/// A whole shooting session with the real physics: a wall of cubes in the picture plane above
/// a hole, each of the five weapons installed in turn, and the pointer dragged across the wall
/// with the trigger held, as a player's finger does it.
class WeaponPlayTest : public AimingFixture {
protected:
    static constexpr float kWallZ = 0.0f;

    WeaponPlayTest() {
        // The spawn point lies in the wall's plane; the weapon stands in front of it and below,
        // where its templates place it, so the aim plane is the wall's.
        manager->WeaponPoint()->SetPosition({0.0f, 5.0f, kWallZ});
        cameraObject->GetTransform().SetPosition(
            {0.0f, 5.0f, kCameraZ});  // the screen's centre is the wall's
        bulletConfig->forceStrength = 3.0f;
        crosshair->dragSpeed = 1.0f;
        manager->weaponTemplates.clear();
        Add(WeaponType::Pistol, WeaponTemplate<cubeshot::Weapon>("Pistol"));
        Add(WeaponType::Shotgun, WeaponTemplate<cubeshot::Shotgun>("Shotgun"));
        Add(WeaponType::Riffle, WeaponTemplate<cubeshot::Riffle>("Riffle"));
        auto& browning = WeaponTemplate<cubeshot::Weapon>("Browning");
        browning.timeBeetwenShot = 0.2f;
        Add(WeaponType::Browning, browning);
        auto& rpg = WeaponTemplate<cubeshot::Rpg>("Rpg");
        rpg.bulletType = cubeshot::PooledObjectType::RPGBullet;
        rpg.delayTime = 0.4f;
        Add(WeaponType::Rpg, rpg);

        // Loose cubes fall through the wall's intact ones, straight into the hole below it.
        physics.IgnoreLayerCollision(kFallLayer, kCubeLayer);
        Floor(0.0f, 0.0f, 16.0f);
        Hole(0.0f, 0.0f, 16.0f);
        HoleManager(2);
        SetUpAiming();
        crosshairRect->SetAnchoredPosition({270.0f, 480.0f});
    }

    /// A fresh wall of 11 x 8 cubes of health 10 in place of the last one.
    void NewWall() {
        if (controller != nullptr) world->Destroy(&controller->GetSceneObject());
        StepFrames();
        std::vector<Vector3> cells;
        for (int x = -5; x <= 5; ++x)
            for (int y = 2; y <= 9; ++y)
                cells.push_back({static_cast<float>(x), static_cast<float>(y), kWallZ});
        controller = &Sculpture(cells, 10, 95);
    }

    void Add(WeaponType type, cubeshot::Weapon& weaponTemplate) {
        weaponTemplate.GetTransform().SetLocalPosition({0.0f, -3.0f, -18.0f});
        manager->weaponTemplates.emplace(type, engine::Ref<cubeshot::Weapon>(&weaponTemplate));
    }

    /// A figure of eight over the wall (about 5 units to each side, 3 up and down) that takes
    /// 3 s, in screen pixels.
    static Vector2 PathAt(float t) {
        const float omega = 2.0f * 3.14159265f / 3.0f;
        return Vector2{270.0f, 480.0f} +
               Vector2{100.0f * std::sin(omega * t), 70.0f * std::sin(2.0f * omega * t)};
    }

    /// Puts the crosshair over the path's point at `phase`, presses there, drags once round the
    /// path and releases where it began.
    void DragAcrossTheWall(float phase) {
        auto& pointer = engine::PointerInput::Of(*world);
        crosshairRect->SetAnchoredPosition(PathAt(phase));  // canvas units are pixels here
        pointer.Press(0, PathAt(phase));
        for (int frame = 1; frame <= 180; ++frame) {
            pointer.Move(0, PathAt(phase + static_cast<float>(frame) * kFrame));
            StepFrames();
        }
        pointer.Release(0, PathAt(phase));
    }

    cubeshot::DestructionController* controller = nullptr;
};

TEST_F(WeaponPlayTest, EachWeaponKnocksCubesIntoThePayingHoleAndSpendsAUnitPerPull) {
    struct Case {
        WeaponType type;
        int damageMin, damageMax, radius, ammo;
    };
    const Case cases[] = {
        {WeaponType::Pistol, 10, 12, 2, 40}, {WeaponType::Shotgun, 6, 8, 2, 40},
        {WeaponType::Riffle, 8, 10, 2, 40},  {WeaponType::Browning, 10, 12, 2, 60},
        {WeaponType::Rpg, 30, 40, 3, 40},
    };
    bus->HandleChangeGameState(cubeshot::GameState::Game);
    for (const Case& c : cases) {
        SCOPED_TRACE(cubeshot::WeaponTypeName(c.type));
        manager->SetWeapon({c.type, c.damageMin, c.damageMax, c.radius, c.ammo});
        StepFrames();
        ASSERT_EQ(playerDb->currentAmmo.Value(), c.ammo);
        NewWall();
        const int moneyBefore = playerDb->moneyAmount.Value();
        pulls = 0;
        StepSeconds(0.6f);  // the last weapon's cadence lies behind
        DragAcrossTheWall(0.23f * static_cast<float>(&c - cases));
        const int spent = c.ammo - playerDb->currentAmmo.Value();
        EXPECT_GE(pulls, 3);
        EXPECT_EQ(spent, pulls) << "one unit per pull that fires, whatever the bullets per pull";
        StepSeconds(2.5f);  // the last shots land, the loose cubes fall
        EXPECT_GT(controller->CurrentDestructionAmount(), 0) << "cubes knocked loose";
        EXPECT_GT(playerDb->moneyAmount.Value(), moneyBefore) << "and paid for in the hole";
        EXPECT_FALSE(manager->CurrentWeapon()->IsShooting());
    }
    EXPECT_TRUE(log.Messages(engine::LogLevel::Error).empty());
}

}  // namespace
}  // namespace weapons_test
