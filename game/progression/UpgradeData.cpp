/*
 * Reads figures out of the upgrade tables by level number. Each getter looks its level up with
 * `upgrade_detail::Find` and answers with an empty optional when the table has no such entry, so a
 * missing level can't pass for a figure of 0.
 */
#include "game/progression/UpgradeData.h"

namespace cubeshot {

// A range of 10 to 15 yields 10 here and {10, 15} from GetMinMaxValueByLevel.
std::optional<int> BulletDamageUpgradeData::GetValueByLevel(int lvl) const {
    const auto* data = upgrade_detail::Find(lvlDatas, lvl);
    if (data == nullptr) return std::nullopt;
    return data->minDamage;
}

std::optional<std::pair<int, int>> BulletDamageUpgradeData::GetMinMaxValueByLevel(int lvl) const {
    const auto* data = upgrade_detail::Find(lvlDatas, lvl);
    if (data == nullptr) return std::nullopt;
    return std::pair{data->minDamage, data->maxDamage};
}

std::optional<int> BulletRadiusUpgradeData::GetValueByLevel(int lvl) const {
    const auto* data = upgrade_detail::Find(upgradeData, lvl);
    if (data == nullptr) return std::nullopt;
    return data->radius;
}

std::optional<int> WeaponAmmoUpgradeData::GetValueByLevel(int lvl) const {
    const auto* data = upgrade_detail::Find(upgradeLvlDatas, lvl);
    if (data == nullptr) return std::nullopt;
    return data->ammo;
}

}  // namespace cubeshot
