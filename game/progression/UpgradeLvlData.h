#pragma once

#include <cstdint>

#include "engine/content/Fields.h"

namespace cubeshot {

/// One level of an upgrade table: the money price of reaching it.
struct UpgradeLvlData {
    std::int32_t currentLvlCost = 0;

    virtual ~UpgradeLvlData() = default;
    void Fields(engine::FieldVisitor& v) { v.Field("currentLvlCost", currentLvlCost); }
};

/// The damage range of a bullet at this level.
struct BulletDamageUpgradeLvlData final : UpgradeLvlData {
    std::int32_t minDamage = 0;
    std::int32_t maxDamage = 0;

    void Fields(engine::FieldVisitor& v) {
        UpgradeLvlData::Fields(v);
        v.Field("minDamage", minDamage);
        v.Field("maxDamage", maxDamage);
    }
};

/// The blast radius of a bullet at this level, in world units.
struct BulletRadiusUpgradeLvlData final : UpgradeLvlData {
    std::int32_t radius = 0;

    void Fields(engine::FieldVisitor& v) {
        UpgradeLvlData::Fields(v);
        v.Field("radius", radius);
    }
};

/// Rounds in a full clip at this level.
struct WeaponAmmoUpgradeLvlData final : UpgradeLvlData {
    std::int32_t ammo = 0;

    void Fields(engine::FieldVisitor& v) {
        UpgradeLvlData::Fields(v);
        v.Field("ammo", ammo);
    }
};

}  // namespace cubeshot
