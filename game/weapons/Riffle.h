#pragma once

#include <cstdint>

#include "engine/core/Routine.h"
#include "game/weapons/Weapon.h"

namespace cubeshot {

/// A weapon that fires a burst for one unit of ammunition: `shootQueueBulletCount` bullets,
/// each with its recoil and case, `timeBetweenShootQueue` seconds apart. A burst runs to its end
/// even when the game state changes meanwhile; it ends when the weapon is detached.
class Riffle final : public engine::ComponentOf<Riffle, Weapon> {
public:
    void Setup(GameEventSystem& system, const WeaponConfig& weaponConfig) override;
    void Shoot(engine::Vector3 target) override;
    void Detach() override;

    void Fields(engine::FieldVisitor& v) {
        Weapon::Fields(v);
        v.Field("shootQueueBulletCount", shootQueueBulletCount);
        v.Field("timeBetweenShootQueue", timeBetweenShootQueue);
    }

    std::int32_t shootQueueBulletCount = 3;
    float timeBetweenShootQueue = 0.1f;

protected:
    void ReleaseBullet() override;

private:
    void ReleaseQueueShoot();
    engine::Routine QueueShooting();

    /// The pause between the bullets of a burst, fixed at set-up.
    float shootQueueWait = 0.1f;
    engine::RoutineHandle burst;
};

/// A weapon that fires `shootQueueBulletCount` bullets at once for one unit of ammunition,
/// each tilted about the weapon's X axis by its own angle from [-maxRandomOffsetRadius,
/// +maxRandomOffsetRadius] degrees; one recoil and one case per shot.
class Shotgun final : public engine::ComponentOf<Shotgun, Weapon> {
public:
    void Shoot(engine::Vector3 target) override;

    void Fields(engine::FieldVisitor& v) {
        Weapon::Fields(v);
        v.Field("shootQueueBulletCount", shootQueueBulletCount);
        v.Field("maxRandomOffsetRadius", maxRandomOffsetRadius);
    }

    std::int32_t shootQueueBulletCount = 3;
    float maxRandomOffsetRadius = 5.0f;

protected:
    void TargetBullet(Bullet& bullet) override;

private:
    void ReleaseRadiusShoot();
    float GetRandomOffset();
};

}  // namespace cubeshot
