#include "framework/PooledObjectType.h"

#include <array>
#include <string_view>

namespace cubeshot {

std::string PooledObjectTypeName(PooledObjectType type) {
    static constexpr std::array<std::string_view, 14> kNames{
        "PistolBullet",   "Dollar",         "PistolSleeve", "RiffleSleeve",    "ShotgunSleeve",
        "RiffleBullet",   "ShotgunBullet",  "ExplosionVfx", "MoneyIncomeText", "DamageSignalBox",
        "BrowningBullet", "BrowningSleeve", "RPGBullet",    "ExplosionVfx2"};
    const auto index = static_cast<std::int32_t>(type);
    // Stored content may hold numbers we do not know: they are named by number.
    if (index < 0 || index >= static_cast<std::int32_t>(kNames.size())) return std::to_string(index);
    return std::string(kNames[static_cast<std::size_t>(index)]);
}

}  // namespace cubeshot
