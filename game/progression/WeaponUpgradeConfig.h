#pragma once

#include <array>
#include <memory>

#include "engine/content/Fields.h"
#include "engine/core/Asset.h"
#include "framework/SerializedDictionary.h"
#include "game/progression/UpgradeData.h"
#include "game/weapons/WeaponType.h"

namespace cubeshot {

/// The three upgrade tables of one weapon type.
class WeaponUpgradeDataConfig final : public engine::Asset {
public:
    std::shared_ptr<BulletDamageUpgradeData> damage;
    std::shared_ptr<BulletRadiusUpgradeData> radius;
    std::shared_ptr<WeaponAmmoUpgradeData> ammo;

    const std::shared_ptr<BulletDamageUpgradeData>& DamageUpgrade() const { return damage; }
    const std::shared_ptr<BulletRadiusUpgradeData>& RadiusUpgrade() const { return radius; }
    const std::shared_ptr<WeaponAmmoUpgradeData>& AmmoUpgrade() const { return ammo; }
    /// A new array of the three tables: damage, radius, ammunition (an unset one is null).
    std::array<std::shared_ptr<UpgradeData>, 3> GetUpgrades() const { return {damage, radius, ammo}; }

    void Fields(engine::FieldVisitor& v) {
        v.Field("damage", damage);
        v.Field("radius", radius);
        v.Field("ammo", ammo);
    }
};

/// One bundle of upgrade tables per weapon type.
class WeaponUpgradeConfig final : public engine::Asset {
public:
    SerializedDictionary<WeaponType, std::shared_ptr<WeaponUpgradeDataConfig>> upgrades;

    void Fields(engine::FieldVisitor& v) { v.Field("upgrades", upgrades); }
};

}  // namespace cubeshot
