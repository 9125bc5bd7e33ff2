#pragma once

#include <cstdint>

#include "engine/content/Fields.h"
#include "game/weapons/WeaponType.h"

namespace cubeshot {

/// The upgraded figures a weapon is set up with (computed at installation from the upgrade
/// tables). Damage is drawn per bullet from [damageMin, damageMax]; radius in world units.
struct WeaponConfig {
    WeaponType weapon = WeaponType::Pistol;
    std::int32_t damageMin = 0;
    std::int32_t damageMax = 0;
    std::int32_t radius = 0;
    std::int32_t ammo = 0;

    void Fields(engine::FieldVisitor& v) {
        v.Field("weapon", weapon);
        v.Field("damageMin", damageMin);
        v.Field("damageMax", damageMax);
        v.Field("radius", radius);
        v.Field("ammo", ammo);
    }
    bool operator==(const WeaponConfig&) const = default;
};

}  // namespace cubeshot
