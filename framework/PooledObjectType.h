#pragma once

#include <cstdint>
#include <string>

namespace cubeshot {

/// Kinds of pooled objects (stored by number).
enum class PooledObjectType : std::int32_t {
    PistolBullet = 0,
    Dollar = 1,
    PistolSleeve = 2,
    RiffleSleeve = 3,
    ShotgunSleeve = 4,
    RiffleBullet = 5,
    ShotgunBullet = 6,
    ExplosionVfx = 7,
    MoneyIncomeText = 8,
    DamageSignalBox = 9,
    BrowningBullet = 10,
    BrowningSleeve = 11,
    RPGBullet = 12,
    ExplosionVfx2 = 13,
};

/// The enumeration name ("PistolBullet"); the number itself for a value outside the list.
std::string PooledObjectTypeName(PooledObjectType type);

}  // namespace cubeshot
