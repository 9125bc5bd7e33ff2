#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/content/Fields.h"
#include "framework/ISingleComponent.h"
#include "framework/ObservableObject.h"
#include "framework/SerializedObservableData.h"
#include "persistence/RecordEnums.h"

namespace cubeshot {

/// The player's weapon, skins and money.
class PlayerDb : public ISingleComponent {
public:
    WeaponType currentWeaponType = static_cast<WeaponType>(0);  // Pistol
    /// Identifier of the skin in use; empty for the default look.
    std::string currentWeaponSkinId;
    std::vector<std::string> usedWeaponSkinsIds;
    std::vector<std::string> skippedWeaponSkinsIds;
    SerializedObservableData<std::int32_t> moneyAmount;
    /// Money earned in the running level; not stored.
    std::int32_t currentLevelEarnings = 0;
    /// Ammunition left; not stored.
    ObservableObject<std::int32_t> currentAmmo{0};
    /// Ammunition at the weapon's set-up; not stored.
    ObservableObject<std::int32_t> defaultAmmo{0};

    void Fields(engine::FieldVisitor& v) {
        v.Field("currentWeaponType", currentWeaponType);
        v.Field("currentWeaponSkinId", currentWeaponSkinId);
        v.Field("usedWeaponSkinsIds", usedWeaponSkinsIds);
        v.Field("skippedWeaponSkinsIds", skippedWeaponSkinsIds);
        v.Field("moneyAmount", moneyAmount);
    }
};

}  // namespace cubeshot
