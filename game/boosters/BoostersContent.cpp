/*
 * Ties the names used in content to the booster classes, configs as assets, the button and the
 * controller as scene components. The strings are lookup keys, so a renamed class has to keep its
 * string for existing content to load.
 */
#include "game/boosters/BoostersContent.h"

#include "engine/content/ContentTypes.h"
#include "game/boosters/BoosterAddAmmoConfig.h"
#include "game/boosters/BoosterButton.h"
#include "game/boosters/BoosterMoneyMultiplierConfig.h"
#include "game/boosters/BoosterTempWeaponConfig.h"
#include "game/boosters/BoostersController.h"

namespace cubeshot {

void RegisterBoostersContent(engine::ContentTypes& types) {
    types.RegisterAsset<BoosterAddAmmoConfig>("BoosterAddAmmoConfig");
    types.RegisterAsset<BoosterMoneyMultiplierConfig>("BoosterMoneyMultiplierConfig");
    types.RegisterAsset<BoosterTempWeaponConfig>("BoosterTempWeaponConfig");
    types.RegisterComponent<BoosterButton>("BoosterButton");
    types.RegisterComponent<BoostersController>("BoostersController");
}

}  // namespace cubeshot
