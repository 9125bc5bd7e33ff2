#pragma once

#include <cstdint>
#include <string>

#include "persistence/RecordEnums.h"

namespace cubeshot {

/// The weapons, in the order the player buys them; stored by number with the player's records.
enum class WeaponType : std::int32_t {
    Pistol = 0,
    Shotgun = 1,
    Riffle = 2,
    Browning = 3,
    Rpg = 4,
};

/// The enumeration name ("Shotgun"); the number itself for a value outside the list.
std::string WeaponTypeName(WeaponType type);

}  // namespace cubeshot
