#pragma once

#include <cstdint>

#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "framework/ISingleComponent.h"
#include "framework/RegisteredRecord.h"
#include "framework/SerializedDictionary.h"
#include "game/weapons/Weapon.h"
#include "game/weapons/WeaponConfig.h"

namespace cubeshot {

class CameraTargetController;
class GameEventSystem;
class PlayerDb;
class SkinsController;

/// Owns the level's one weapon instance and replaces it when the weapon type, its figures or
/// its skin change, or while a booster's temporary weapon is in use.
///
/// Every replacement detaches the old weapon from the bus at once (its object goes at the end
/// of the frame), creates a copy of the template under `weaponSpawnPoint` with the template's
/// local placement, sets it up with the config (which refills `PlayerDb.currentAmmo` and
/// `defaultAmmo`) and hands its focus radius to the camera target. A replacement without a
/// template for the type is abandoned with an error, leaving the installed weapon in place.
///
/// A scene component of the level; registers itself (mode Force) in `Setup`. Main thread only.
class WeaponManager final : public engine::ComponentOf<WeaponManager>, public ISingleComponent {
public:
    /// Keeps the bus, registers itself, looks up PlayerDb, SkinsController and
    /// CameraTargetController. Called by the level's set-up before WeaponSessionManager's.
    void Setup(GameEventSystem& system);

    Weapon* CurrentWeapon() const { return currentWeapon.Get(); }
    engine::Transform* WeaponPoint() const { return weaponSpawnPoint.Get(); }

    /// Installs the player's own weapon (with the skin in use); a change of type clears the skin.
    void SetWeapon(const WeaponConfig& config);
    /// Puts the default template of `targetWeaponType` in place of the player's weapon, keeping
    /// the player's config and ammunition count for `ResetTempWeapon`. A second temporary weapon
    /// while one is in place keeps the player's state saved by the first.
    void SetTempWeapon(WeaponType targetWeaponType, const WeaponConfig& targetWeaponConfig,
                       const engine::Ref<engine::SceneObject>& vfx);
    /// Brings the player's own weapon back with exactly the ammunition it had.
    void ResetTempWeapon(const engine::Ref<engine::SceneObject>& vfx);
    /// Replaces the weapon by the skin template, with the same figures.
    void SetNewSkin(const engine::Ref<Weapon>& newWeaponSkin);
    /// Full ammunition, trigger released aiming at the origin, rotation as at set-up.
    void ResetWeapon();
    void ResetAmmo();

    bool IsTempWeaponInstalled() const { return tempWeaponInstalled; }

    void RemapReferences(const engine::CloneMap& map) override;
    void Fields(engine::FieldVisitor& v) {
        v.Field("weaponSpawnPoint", weaponSpawnPoint);
        v.Field("weaponTemplates", weaponTemplates);
    }

    // Configured.
    engine::Ref<engine::Transform> weaponSpawnPoint;
    SerializedDictionary<WeaponType, engine::Ref<Weapon>> weaponTemplates;

private:
    void HandleWeaponBought();
    /// The skin in use for the type, else the type's default template; null when neither exists.
    const Weapon* GetActualWeaponTemplateByType(WeaponType weaponType) const;
    const Weapon* DefaultTemplate(WeaponType weaponType) const;
    bool Replace(const Weapon& weaponTemplate, const WeaponConfig& config);
    void SpawnEffect(const engine::Ref<engine::SceneObject>& vfx);

    engine::Ref<GameEventSystem> eventSystem;
    engine::Ref<Weapon> currentWeapon;
    WeaponConfig currentWeaponConfig;
    std::int32_t cacheAmmoAmount = 0;
    RegisteredRecord<PlayerDb> playerDb;
    engine::Ref<SkinsController> skinsController;
    engine::Ref<CameraTargetController> cameraTargetController;
    bool tempWeaponInstalled = false;
};

}  // namespace cubeshot
