/*
 * Prepares the player's records and then brings up the shop, the wallet label and a booster button
 * from them in one pass. Start stops before changing anything if a database is absent; after that
 * each part is optional and is skipped when its reference is empty. The order matters: the records
 * are filled first, then the weapon's upgrade levels, then the views that are set up on top of
 * them.
 */
#include "tools/debug/ShopShowcase.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "persistence/PlayerDb.h"
#include "persistence/TutorialDb.h"
#include "persistence/UpgradeDb.h"

namespace cubeshot {

void ShopShowcase::Start() {
    LocalDb* db = localDb.Get();
    if (db == nullptr) return;
    db->InitData();
    ProjectData& data = db->ProjectData();
    if (data.playerDb == nullptr || data.tutorialDb == nullptr || data.upgradeDb == nullptr) return;
    data.playerDb->moneyAmount.Value(money);
    data.tutorialDb->isTutorialCompleted = true;

    // What installing the owned weapon does for the shop: level entries and its controller.
    if (WeaponUiConfigSetter* setter = shopEntries.Get(); setter != nullptr && setter->weaponUpgradeConfig) {
        const auto& bundles = setter->weaponUpgradeConfig->upgrades;
        if (const auto it = bundles.find(data.upgradeDb->currentWeapon.Value()); it != bundles.end()) {
            const auto tables = it->second->GetUpgrades();
            // try_emplace only fills gaps: a table already stored at level 3 stays at 3, a new one
            // starts at 0.
            for (const auto& table : tables)
                if (table != nullptr) data.upgradeDb->upgradeLvlData.try_emplace(table->id(), 0);
            upgradeController_ = UpgradeController::Create();
            upgradeController_->Init(tables);
        }
        setter->Setup();
    }
    if (UpgradeViewController* view = shop.Get()) view->Setup();
    if (engine::Label* label = wallet.Get()) label->SetText(CurrencyArea::FormatNumber(money));

    const BoosterButton* buttonTemplate = boosterButtonTemplate.Get();
    // Without a template or booster only the button is left out; the shop is already set up by
    // now.
    if (buttonTemplate == nullptr || booster == nullptr) return;
    engine::SceneObject* copy = GetWorld().Instantiate(buttonTemplate->GetSceneObject(), boosterParent.Get());
    if (auto* button = copy != nullptr ? copy->GetComponent<BoosterButton>() : nullptr)
        button->InitView(booster->Icon(), booster->GetMathOperationType(), booster->BoostValue(),
                         booster->BoostTime(), boosterRewarded);
}

}  // namespace cubeshot
