#pragma once

#include <cstdint>

namespace cubeshot {

// The records store these by number; the game layers that give them their values define them
// (game/weapons: WeaponType, game/progression: BoosterType) with the same underlying type.
enum class WeaponType : std::int32_t;
enum class BoosterType : std::int32_t;

}  // namespace cubeshot
