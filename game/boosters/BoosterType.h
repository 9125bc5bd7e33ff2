#pragma once

#include <cstdint>
#include <string>

#include "persistence/RecordEnums.h"

namespace cubeshot {

/// The booster kinds; stored by number in RewardedDb.usedBoosterTypes.
enum class BoosterType : std::int32_t {
    Unknown = 0,
    AddAmmo = 1,
    MoneyMultiplier = 2,
    TempWeapon = 3,
};

/// The operator a booster button writes before its value.
enum class MathOperationType : std::int32_t {
    Unknown = 0,
    Plus = 1,
    Multiplier = 2,
};

}  // namespace cubeshot
