#pragma once

#include <cstdint>

#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "framework/PooledObjectType.h"
#include "framework/RegisteredRecord.h"
#include "game/weapons/WeaponConfig.h"

namespace cubeshot {

class Bullet;
class GameEventSystem;
class PlayerDb;
class WeaponAnimator;
class WeaponRecoil;

/// The player's weapon: turns to the aim point, pulls the trigger at its own cadence while the
/// pointer is down, spends one unit of `PlayerDb.currentAmmo` per pull that fires, launches
/// pooled bullets from the muzzle, throws out a case, flashes and recoils.
///
/// The firing chain runs over the bus: while shooting, `Update` asks the `WeaponAnimator` for a
/// pull every `timeBeetwenShot` seconds (checked per frame, so rounded up to whole frames); the
/// animator raises `PlayerShooted`, and the bus calls `Shoot` with the last aim point. Pulls go
/// on outside the `Game` state but fire nothing there.
///
/// Set up once by the weapon manager right after it is created. `Detach` (the manager calls it
/// when it replaces the weapon, and destruction calls it anyway) leaves the bus at once and
/// ends the shots in progress, so a replaced weapon fires nothing more in its last frame.
class Weapon : public engine::ComponentOf<Weapon> {
public:
    virtual void Setup(GameEventSystem& system, const WeaponConfig& weaponConfig);
    /// Bus handler of `PlayerShooted`: one pull that fires (base: one bullet).
    virtual void Shoot(engine::Vector3 target);

    /// Bus handlers of `PlayerShootStarted`, `PlayerShootStopped`, `PlayerAimPositionUpdate`.
    void StartShoot(engine::Vector3 target);
    void StopShoot(engine::Vector3 target);
    void TargetWeaponAt(engine::Vector3 target);

    void ResetAmmo();
    void ResetRotation();
    /// Leaves the bus, stops shooting and ends the shots in progress. Idempotent.
    virtual void Detach();

    const WeaponConfig& Config() const { return config; }
    float CameraFocusRadius() const { return cameraFocusRadius; }
    bool IsShooting() const { return isShooting; }
    /// Where bullets leave the weapon; none when the weapon has no anchor.
    const engine::Transform* BulletReleaseAnchor() const { return bulletReleaseAnchor.Get(); }
    /// The manager clears the trigger directly when it resets the weapon.
    void SetIsShooting(bool shooting) { isShooting = shooting; }

    void Update() override;
    void OnDestroy() override;
    void RemapReferences(const engine::CloneMap& map) override;

    void Fields(engine::FieldVisitor& v) {
        v.Field("bulletReleaseAnchor", bulletReleaseAnchor);
        v.Field("bulletType", bulletType);
        v.Field("timeBeetwenShot", timeBeetwenShot);
        v.Field("sleeveForce", sleeveForce);
        v.Field("sleeveObjectType", sleeveObjectType);
        v.Field("sleeveSpawnAnchor", sleeveSpawnAnchor);
        v.Field("cameraFocusRadius", cameraFocusRadius);
    }

    // Configured.
    engine::Ref<engine::Transform> bulletReleaseAnchor;
    PooledObjectType bulletType = PooledObjectType::PistolBullet;
    float timeBeetwenShot = 0.5f;
    engine::Vector3 sleeveForce{0.0f};
    PooledObjectType sleeveObjectType = PooledObjectType::PistolSleeve;
    /// None: no cases are thrown out.
    engine::Ref<engine::Transform> sleeveSpawnAnchor;
    float cameraFocusRadius = 0.0f;

protected:
    bool InGame() const;
    bool HasAmmo() const;
    void SpendAmmo();
    void ReleaseSleeve();
    /// One bullet from the pool: placed by `TargetBullet`, launched with a drawn damage.
    virtual void ReleaseBullet();
    /// Places the bullet at the muzzle, turned as the weapon is.
    virtual void TargetBullet(Bullet& bullet);
    /// A damage from [damageMin, damageMax], both included.
    int DrawDamage();
    void Recoil();
    /// The bullet of `bulletType` from the pool, or null (the pool logs a missing row).
    Bullet* TakeBullet();

    engine::Ref<WeaponRecoil> weaponRecoil;
    engine::Ref<engine::ParticleSystem> shootVfx;
    WeaponConfig config;
    engine::Ref<GameEventSystem> eventSystem;
    /// Its `currentAmmo` is the clip, not a copy; a second load of the records replaces it.
    RegisteredRecord<PlayerDb> playerDb;
    engine::Ref<WeaponAnimator> weaponAnimator;
    /// Set up gave the clip its rounds: before that the weapon neither shoots nor refills.
    bool clipSetUp = false;
    engine::Quaternion baseWeaponRotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool isShooting = false;
    float lastShootTime = 0.0f;

private:
    /// The bus the four handlers are attached to.
    engine::Ref<GameEventSystem> subscribed;
};

}  // namespace cubeshot
