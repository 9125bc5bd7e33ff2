#pragma once

#include <memory>

#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "framework/ISingleComponent.h"
#include "game/progression/WeaponUpgradeConfig.h"
#include "game/progression/WeaponUpgradeEntity.h"
#include "persistence/UpgradeDb.h"

namespace cubeshot {

/// Points the shop's three track entries at the tables of the weapon the player owns, at
/// start-up and on every change of UpgradeDb.currentWeapon (a weapon purchase). Registers itself
/// under WeaponUiConfigSetter (mode Force) when created; lives for the whole run.
class WeaponUiConfigSetter final : public engine::ComponentOf<WeaponUiConfigSetter>, public ISingleComponent {
public:
    /// Called once at start-up, before any level installs a weapon (so its listener on the
    /// owned weapon comes before the level's): follows UpgradeDb.currentWeapon from now on.
    void Setup();

    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& v) {
        v.Field("weaponUpgradeConfig", weaponUpgradeConfig);
        v.Field("ammoUpgrade", ammoUpgrade);
        v.Field("damageUpgrade", damageUpgrade);
        v.Field("radiusUpgrade", radiusUpgrade);
    }

    // Configured.
    std::shared_ptr<WeaponUpgradeConfig> weaponUpgradeConfig;
    std::shared_ptr<WeaponUpgradeEntity> ammoUpgrade;
    std::shared_ptr<WeaponUpgradeEntity> damageUpgrade;
    std::shared_ptr<WeaponUpgradeEntity> radiusUpgrade;

private:
    /// A weapon type without a bundle leaves the entries as they were, with an error.
    void UpdateAllEntitys(WeaponType weaponType);

    /// The record whose weapon is followed; empty before Setup.
    std::weak_ptr<UpgradeDb> followed_;
};

}  // namespace cubeshot
