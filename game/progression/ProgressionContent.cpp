/*
 * Binds the progression classes to the names that content uses for them, in one call on the
 * registry passed in. Data classes such as skins and upgrade tables are registered as assets,
 * while behaviour attached to scene objects is registered as components. Nothing is created here
 * and no state is kept.
 */
#include "game/progression/ProgressionContent.h"

#include "engine/content/ContentTypes.h"
#include "game/progression/SkinConfig.h"
#include "game/progression/SkinWindow.h"
#include "game/progression/SkinsController.h"
#include "game/progression/Tutorial.h"
#include "game/progression/UpgradeButton.h"
#include "game/progression/UpgradeData.h"
#include "game/progression/UpgradeViewController.h"
#include "game/progression/UpgradesConfig.h"
#include "game/progression/WeaponPurchaseEntity.h"
#include "game/progression/WeaponUiConfigSetter.h"
#include "game/progression/WeaponUpgradeConfig.h"
#include "game/progression/WeaponUpgradeEntity.h"

namespace cubeshot {

void RegisterProgressionContent(engine::ContentTypes& types) {
    // The names are string literals, so renaming a C++ class leaves its content name as it was;
    // change a literal only together with the content that refers to it.
    types.RegisterAsset<SkinConfig>("SkinConfig");
    types.RegisterComponent<SkinsController>("SkinsController");
    types.RegisterComponent<SkinWindow>("SkinWindow");
    types.RegisterComponent<Tutorial>("Tutorial");
    types.RegisterAsset<BulletDamageUpgradeData>("BulletDamageUpgradeData");
    types.RegisterAsset<BulletRadiusUpgradeData>("BulletRadiusUpgradeData");
    types.RegisterAsset<WeaponAmmoUpgradeData>("WeaponAmmoUpgradeData");
    types.RegisterAsset<WeaponUpgradeDataConfig>("WeaponUpgradeDataConfig");
    types.RegisterAsset<WeaponUpgradeConfig>("WeaponUpgradeConfig");
    types.RegisterAsset<WeaponUpgradeEntity>("WeaponUpgradeEntity");
    types.RegisterAsset<WeaponPurchaseEntity>("WeaponPurchaseEntity");
    types.RegisterAsset<UpgradesConfig>("UpgradesConfig");
    types.RegisterComponent<WeaponUiConfigSetter>("WeaponUiConfigSetter");
    types.RegisterComponent<UpgradeButton>("UpgradeButton");
    types.RegisterComponent<UpgradeViewController>("UpgradeViewController");
}

}  // namespace cubeshot
