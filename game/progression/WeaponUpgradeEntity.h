#pragma once

#include <memory>
#include <optional>

#include "engine/content/Fields.h"
#include "engine/render/Texture2D.h"
#include "game/progression/UpgradeData.h"
#include "game/progression/UpgradeEntityConfig.h"

namespace cubeshot {

/// The shop entry of one upgrade track (damage, radius or ammunition) of the installed weapon.
///
/// With L the player's stored level on `currentUpgrade` (UpgradeDb.upgradeLvlData, read without
/// a cap): it can be upgraded while L + 1 < MaxLvl, costs entry L + 1's price and reports L + 1.
/// So a table of N entries is bought up to level N - 2: its last entry is never sold (a table of
/// 3 entries sells one step, 0 to 1). Without a table or a stored level it cannot be upgraded.
class WeaponUpgradeEntity final : public UpgradeEntityConfig {
public:
    std::shared_ptr<engine::Texture2D> icon;
    /// The installed weapon's table this entry stands for (set by WeaponUiConfigSetter).
    std::shared_ptr<UpgradeData> currentUpgrade;

    void SetUpgrade(std::shared_ptr<UpgradeData> upgrade) { currentUpgrade = std::move(upgrade); }

    std::shared_ptr<engine::Texture2D> Icon() const override { return icon; }
    /// Entry L + 1's price; 0, with "Missing upgrade lvl data", when there is none.
    std::int32_t GetCost() const override;
    std::int32_t GetCurrentLevel() const override;
    /// Stores L + 1 and raises WeaponUpgraded (the weapon is installed again with the new figures).
    void Upgrade() override;
    bool CanBeUpgraded() const override;

    void Fields(engine::FieldVisitor& v) {
        v.Field("upgradeName", upgradeName);
        v.Field("icon", icon);
        v.Field("currentUpgrade", currentUpgrade);
    }

private:
    /// L, when the table and its stored level exist.
    std::optional<int> StoredLevel() const;
};

}  // namespace cubeshot
