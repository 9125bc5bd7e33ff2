#include "game/weapons/WeaponType.h"

#include <array>
#include <string_view>

namespace cubeshot {

std::string WeaponTypeName(WeaponType type) {
    static constexpr std::array<std::string_view, 5> kNames{"Pistol", "Shotgun", "Riffle", "Browning", "Rpg"};
    const auto index = static_cast<std::int32_t>(type);
    // A save or content file may hold a number we do not know.
    if (index < 0 || index >= static_cast<std::int32_t>(kNames.size())) return std::to_string(index);
    return std::string(kNames[static_cast<std::size_t>(index)]);
}

}  // namespace cubeshot
