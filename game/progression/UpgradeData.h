#pragma once

#include <cstdint>
#include <optional>
#include <utility>

#include "engine/content/Fields.h"
#include "engine/core/Asset.h"
#include "framework/SerializedDictionary.h"
#include "game/progression/UpgradeLvlData.h"

namespace cubeshot {

/// One upgrade track of a weapon (damage, radius or ammunition): a configuration asset mapping
/// level numbers 0, 1, 2, ... to the level's figures and price. Its asset id is the identity
/// the player's level on it is stored under (`UpgradeDb.upgradeLvlData`), so it never changes.
class UpgradeData : public engine::Asset {
public:
    /// The number of entries minus 1.
    virtual int MaxLvl() const = 0;
    /// The entry of level `lvl`, or null when the table has none (the caller abandons).
    virtual const UpgradeLvlData* GetLvlData(int lvl) const = 0;
    /// The entry's figure: minDamage, radius or ammo; none when the table has no such entry.
    virtual std::optional<int> GetValueByLevel(int lvl) const = 0;
};

namespace upgrade_detail {

template <class Map>
const typename Map::mapped_type* Find(const Map& map, int lvl) {
    const auto it = map.find(lvl);
    return it == map.end() ? nullptr : &it->second;
}

}  // namespace upgrade_detail

class BulletDamageUpgradeData final : public UpgradeData {
public:
    SerializedDictionary<int, BulletDamageUpgradeLvlData> lvlDatas;

    int MaxLvl() const override { return static_cast<int>(lvlDatas.size()) - 1; }
    const UpgradeLvlData* GetLvlData(int lvl) const override { return upgrade_detail::Find(lvlDatas, lvl); }
    std::optional<int> GetValueByLevel(int lvl) const override;
    std::optional<std::pair<int, int>> GetMinMaxValueByLevel(int lvl) const;

    void Fields(engine::FieldVisitor& v) { v.Field("lvlDatas", lvlDatas); }
};

class BulletRadiusUpgradeData final : public UpgradeData {
public:
    SerializedDictionary<int, BulletRadiusUpgradeLvlData> upgradeData;

    int MaxLvl() const override { return static_cast<int>(upgradeData.size()) - 1; }
    const UpgradeLvlData* GetLvlData(int lvl) const override {
        return upgrade_detail::Find(upgradeData, lvl);
    }
    std::optional<int> GetValueByLevel(int lvl) const override;

    void Fields(engine::FieldVisitor& v) { v.Field("upgradeData", upgradeData); }
};

class WeaponAmmoUpgradeData final : public UpgradeData {
public:
    SerializedDictionary<int, WeaponAmmoUpgradeLvlData> upgradeLvlDatas;

    int MaxLvl() const override { return static_cast<int>(upgradeLvlDatas.size()) - 1; }
    const UpgradeLvlData* GetLvlData(int lvl) const override {
        return upgrade_detail::Find(upgradeLvlDatas, lvl);
    }
    std::optional<int> GetValueByLevel(int lvl) const override;

    void Fields(engine::FieldVisitor& v) { v.Field("upgradeLvlDatas", upgradeLvlDatas); }
};

}  // namespace cubeshot
