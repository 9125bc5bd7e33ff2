/*
 * Carries out upgrades, either paid from the player's balance or earned through a rewarded
 * advertisement, and reads level data for upgrade tables. HandleUpgrade picks the path: a purchase
 * finishes within the call, while the rewarded path finishes in CompleteRewardedUpgrade when the
 * advertisement reports back. Both end in the same order: raise the level, tell the event bus,
 * then run the caller's callback. Init must come first, as it finds the records and services they
 * use.
 */
#include "game/progression/UpgradeController.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "framework/MC.h"
#include "game/flow/GameEventSystem.h"
#include "persistence/PlayerDb.h"
#include "persistence/UpgradeDb.h"
#include "services/AdController.h"

namespace cubeshot {

void UpgradeController::Init(const Tables& data) {
    // Needs this object to be owned by a shared_ptr already, so Init can't be called from the
    // constructor or on a stack object.
    auto self = shared_from_this();
    MC::Instance().Add<UpgradeController>(self, SetMode::Force);
    MC::Instance().GetSingleComponent(this, adController, true);
    playerDb.Find(this, true);
    upgradeDb.Find(this, true);
    MC::Instance().GetSingleComponent(this, eventSystem, true);
    upgradeData = data;
}

// Returns true only with lvlData pointing at an entry; when the table's id has no stored level,
// lvlData is left as it was.
bool UpgradeController::TryReadLevel(const UpgradeData& table, const UpgradeLvlData*& lvlData) const {
    const auto db = upgradeDb.Get(this);
    const auto* stored = db != nullptr && db->upgradeLvlData.contains(table.id())
                             ? &db->upgradeLvlData.find(table.id())->second
                             : nullptr;
    if (stored == nullptr) {
        engine::Log::Error("Missing upgrade lvl data");
        return false;
    }
    // A stored level past the table's end reads the last entry.
    const int level = std::min(*stored, table.MaxLvl());
    lvlData = table.GetLvlData(level);
    return lvlData != nullptr;
}

void UpgradeController::HandleUpgrade(const std::shared_ptr<UpgradeEntityConfig>& upgradeConfig,
                                      UpgradeButtonType buttonType, OnUpgrade onUpgrade) {
    if (!upgradeConfig) return;
    if (buttonType == UpgradeButtonType::Purchase)
        TryPurchaseUpgrade(upgradeConfig, onUpgrade);
    else
        TryRewardedUpgrade(upgradeConfig, std::move(onUpgrade));
}

// Returns true only when the money was taken and the upgrade applied; a refusal changes nothing
// and doesn't run the callback.
bool UpgradeController::TryPurchaseUpgrade(const std::shared_ptr<UpgradeEntityConfig>& upgradeConfig,
                                           const OnUpgrade& onUpgrade) {
    const auto player = playerDb.Get(this);
    if (player == nullptr) return false;
    // Read before Upgrade, so the price charged is the one for the level being left.
    const std::int32_t cost = upgradeConfig->GetCost();
    const std::int32_t balance = player->moneyAmount.Value();
    // The shop enables the button only while the balance covers the price; a queued click or a
    // bot can still arrive after the balance fell, and must not drive it negative.
    if (cost > balance) {
        engine::Log::Warning("Upgrade " + upgradeConfig->UpgradeName() + " refused: price " +
                             std::to_string(cost) + " above balance " + std::to_string(balance));
        return false;
    }
    player->moneyAmount.Value(balance - cost);
    // Upgraded before the event, so the level it reports is the one just reached.
    upgradeConfig->Upgrade();
    if (const GameEventSystem* bus = eventSystem.Get())
        bus->HandleGunUpgrade(upgradeConfig->UpgradeName(), upgradeConfig->GetCurrentLevel());
    if (onUpgrade) onUpgrade();
    return true;
}

void UpgradeController::TryRewardedUpgrade(const std::shared_ptr<UpgradeEntityConfig>& upgradeConfig,
                                           OnUpgrade onUpgrade) {
    AdController* ads = adController.Get();
    if (ads == nullptr) return;
    // The answer may come frames later, after this controller was replaced and freed: the
    // callback holds only a weak handle and does nothing then.
    std::weak_ptr<UpgradeController> weak = weak_from_this();
    // The handler owns a reference to the upgrade and the moved callback, so both are still there
    // when the answer comes, even if the caller has let go of them.
    ads->TryShowRewarded(RewardedViewed(weak,
                                        [weak, upgradeConfig, onUpgrade = std::move(onUpgrade)](bool earned) {
                                            if (auto self = weak.lock())
                                                self->CompleteRewardedUpgrade(earned, upgradeConfig,
                                                                              onUpgrade);
                                        }),
                         AdController::kUpgradePlacement);
}

// The balance isn't touched on this path. An advertisement that earned nothing ends here, without
// an upgrade, an event or the callback.
void UpgradeController::CompleteRewardedUpgrade(bool earned,
                                                const std::shared_ptr<UpgradeEntityConfig>& upgradeConfig,
                                                const OnUpgrade& onUpgrade) {
    if (!earned) return;
    upgradeConfig->Upgrade();
    if (const GameEventSystem* bus = eventSystem.Get())
        bus->HandleGunUpgradeRewarded(upgradeConfig->UpgradeName(), upgradeConfig->GetCurrentLevel());
    if (onUpgrade) onUpgrade();
}

}  // namespace cubeshot
