#pragma once

#include <memory>
#include <optional>

#include "engine/content/Fields.h"
#include "engine/render/Texture2D.h"
#include "framework/SerializedDictionary.h"
#include "game/progression/UpgradeEntityConfig.h"
#include "game/weapons/WeaponType.h"

namespace cubeshot {

/// The shop entry that buys the next weapon in the line Pistol, Shotgun, Riffle, Browning, Rpg,
/// up to `maxWeapon`. With W the owned weapon (UpgradeDb.currentWeapon, looked up on each call):
/// it sells W + 1 at `weaponCost[W + 1]` while W is before `maxWeapon`, shows the next weapon's
/// icon and reports level 0. A price missing for W + 1 is a content error: logged, not sold.
class WeaponPurchaseEntity final : public UpgradeEntityConfig {
public:
    SerializedDictionary<WeaponType, std::int32_t> weaponCost;
    SerializedDictionary<WeaponType, std::shared_ptr<engine::Texture2D>> weaponIcon;
    /// The last weapon that can be bought.
    WeaponType maxWeapon = WeaponType::Riffle;

    /// The icon of W + 1, the key clamped to 0 ... (number of icons - 1).
    std::shared_ptr<engine::Texture2D> Icon() const override;
    std::int32_t GetCost() const override;
    std::int32_t GetCurrentLevel() const override { return 0; }
    /// Sets UpgradeDb.currentWeapon to W + 1 (which installs it and re-points the track entries).
    void Upgrade() override;
    bool CanBeUpgraded() const override;

    void Fields(engine::FieldVisitor& v) {
        v.Field("upgradeName", upgradeName);
        v.Field("weaponCost", weaponCost);
        v.Field("weaponIcon", weaponIcon);
        v.Field("maxWeapon", maxWeapon);
    }

private:
    /// W as its number; none without UpgradeDb.
    std::optional<int> CurrentWeapon() const;
};

}  // namespace cubeshot
