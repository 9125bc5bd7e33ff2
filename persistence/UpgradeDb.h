#pragma once

#include <cstdint>

#include "engine/content/Fields.h"
#include "framework/ISingleComponent.h"
#include "framework/ObservableObject.h"
#include "framework/SerializedDictionary.h"
#include "persistence/RecordEnums.h"

namespace cubeshot {

/// Upgrade levels and the weapon the player owns.
class UpgradeDb : public ISingleComponent {
public:
    /// Level of each upgrade, keyed by the upgrade's identifier.
    SerializedDictionary<std::int32_t, std::int32_t> upgradeLvlData;
    /// Changing it installs that weapon with its upgrades.
    ObservableObject<WeaponType> currentWeapon{static_cast<WeaponType>(0)};  // Pistol

    void Fields(engine::FieldVisitor& v) {
        v.Field("upgradeLvlData", upgradeLvlData);
        v.Field("currentWeapon", currentWeapon);
    }
};

}  // namespace cubeshot
