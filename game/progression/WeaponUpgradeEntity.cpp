/*
 * Sells the steps of one upgrade track. The player's level is stored in the UpgradeDb under the
 * track's asset id, and pricing, reporting and upgrading all start from StoredLevel, which looks
 * the record up afresh on each call.
 */
#include "game/progression/WeaponUpgradeEntity.h"

#include "engine/core/Log.h"
#include "framework/MC.h"
#include "game/flow/GameEventSystem.h"
#include "persistence/UpgradeDb.h"

namespace cubeshot {

std::optional<int> WeaponUpgradeEntity::StoredLevel() const {
    UpgradeDb* upgradeDb = nullptr;
    if (currentUpgrade == nullptr || !MC::Instance().GetSingleComponent(this, upgradeDb, true))
        return std::nullopt;
    // Uses find, as indexing would add an entry for a track that was merely read.
    const auto it = upgradeDb->upgradeLvlData.find(currentUpgrade->id());
    if (it == upgradeDb->upgradeLvlData.end()) return std::nullopt;
    return it->second;
}

bool WeaponUpgradeEntity::CanBeUpgraded() const {
    const auto level = StoredLevel();
    // A level is present only when currentUpgrade is set, so the dereference is covered by the
    // first test.
    return level.has_value() && *level + 1 < currentUpgrade->MaxLvl();
}

std::int32_t WeaponUpgradeEntity::GetCost() const {
    const auto level = StoredLevel();
    // The price sits on the level being reached: at stored level 2, entry 3 is charged.
    const UpgradeLvlData* next = level.has_value() ? currentUpgrade->GetLvlData(*level + 1) : nullptr;
    if (next == nullptr) {
        engine::Log::Error("Missing upgrade lvl data", this);
        return 0;
    }
    return next->currentLvlCost;
}

std::int32_t WeaponUpgradeEntity::GetCurrentLevel() const {
    // Stored levels count from 0, reported ones from 1.
    return StoredLevel().value_or(0) + 1;
}

void WeaponUpgradeEntity::Upgrade() {
    GameEventSystem* bus = nullptr;
    UpgradeDb* upgradeDb = nullptr;
    MC::Instance().GetSingleComponent(this, bus, true);
    if (currentUpgrade == nullptr || !MC::Instance().GetSingleComponent(this, upgradeDb, true)) return;
    const auto level = StoredLevel();
    // Written before the event goes out, so its listeners read the new level.
    upgradeDb->upgradeLvlData[currentUpgrade->id()] = level.value_or(0) + 1;
    if (bus != nullptr) bus->HandleWeaponUpgrade();
}

}  // namespace cubeshot
