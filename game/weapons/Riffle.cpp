/*
 * Spends one round on several bullets in two ways. Riffle releases them one by one from a routine,
 * whose handle lets detaching cut the burst short; Shotgun releases them within one call and
 * replaces only the aiming step.
 */
#include "game/weapons/Riffle.h"

#include "engine/core/World.h"
#include "game/weapons/Bullet.h"

namespace cubeshot {

void Riffle::Setup(GameEventSystem& system, const WeaponConfig& weaponConfig) {
    Weapon::Setup(system, weaponConfig);
    shootQueueWait = timeBetweenShootQueue;
}

void Riffle::Shoot(engine::Vector3 /*target*/) {
    if (!InGame() || !HasAmmo()) return;
    ReleaseQueueShoot();
    SpendAmmo();
}

void Riffle::ReleaseQueueShoot() {
    burst = StartRoutine(QueueShooting());
}

engine::Routine Riffle::QueueShooting() {
    // The routine belongs to this component and ends with it, so `this` is alive at each resume.
    for (std::int32_t i = 0; i < shootQueueBulletCount; ++i) {
        ReleaseBullet();
        ReleaseSleeve();
        // With 3 bullets and 0.1 s the releases fall at about 0, 0.1 and 0.2 s, and a last pause
        // follows before the routine ends.
        co_await engine::Seconds{shootQueueWait};
    }
}

void Riffle::ReleaseBullet() {
    Weapon::ReleaseBullet();
    Recoil();
}

void Riffle::Detach() {
    burst.Stop();
    Weapon::Detach();
}

void Shotgun::Shoot(engine::Vector3 /*target*/) {
    if (!InGame() || !HasAmmo()) return;
    SpendAmmo();
    ReleaseRadiusShoot();
}

void Shotgun::ReleaseRadiusShoot() {
    // The base release still calls the virtual TargetBullet, so each bullet draws its own tilt;
    // recoil and case stay outside the loop.
    for (std::int32_t i = 0; i < shootQueueBulletCount; ++i) Weapon::ReleaseBullet();
    Recoil();
    ReleaseSleeve();
}

float Shotgun::GetRandomOffset() {
    return GetWorld().GetRandom().Range(-maxRandomOffsetRadius, maxRandomOffsetRadius);
}

void Shotgun::TargetBullet(Bullet& bullet) {
    const engine::Transform* anchor = bulletReleaseAnchor.Get();
    const engine::Transform& self = GetTransform();
    const engine::Vector3 euler = self.eulerAngles();
    bullet.GetTransform().SetPositionAndRotation(
        anchor != nullptr ? anchor->position() : self.position(),
        engine::EulerToQuaternion({euler.x + GetRandomOffset(), euler.y, euler.z}));
}

}  // namespace cubeshot
