#include "game/progression/WeaponPurchaseEntity.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "framework/MC.h"
#include "persistence/UpgradeDb.h"

namespace cubeshot {

std::optional<int> WeaponPurchaseEntity::CurrentWeapon() const {
    UpgradeDb* upgradeDb = nullptr;
    if (!MC::Instance().GetSingleComponent(this, upgradeDb, true)) return std::nullopt;
    return static_cast<int>(upgradeDb->currentWeapon.Value());
}

std::shared_ptr<engine::Texture2D> WeaponPurchaseEntity::Icon() const {
    if (weaponIcon.empty()) return nullptr;
    const int next = CurrentWeapon().value_or(0) + 1;
    const int key = std::clamp(next, 0, static_cast<int>(weaponIcon.size()) - 1);
    const auto it = weaponIcon.find(static_cast<WeaponType>(key));
    return it == weaponIcon.end() ? nullptr : it->second;
}

bool WeaponPurchaseEntity::CanBeUpgraded() const {
    const auto weapon = CurrentWeapon();
    if (!weapon.has_value() || *weapon >= static_cast<int>(maxWeapon)) return false;
    if (!weaponCost.contains(static_cast<WeaponType>(*weapon + 1))) {
        engine::Log::Error("Missing weapon cost of " + WeaponTypeName(static_cast<WeaponType>(*weapon + 1)),
                           this);
        return false;
    }
    return true;
}

std::int32_t WeaponPurchaseEntity::GetCost() const {
    const auto weapon = CurrentWeapon();
    if (!weapon.has_value() || *weapon >= static_cast<int>(maxWeapon)) return 0;
    const auto it = weaponCost.find(static_cast<WeaponType>(*weapon + 1));
    return it == weaponCost.end() ? 0 : it->second;
}

void WeaponPurchaseEntity::Upgrade() {
    UpgradeDb* upgradeDb = nullptr;
    if (!MC::Instance().GetSingleComponent(this, upgradeDb, true)) return;
    const auto weapon = upgradeDb->currentWeapon.Value();
    // A weapon past the last one sold (a save from a configuration that sold more) ends the track
    // too: stepping on from it would sell a weapon the shop does not offer, or one that is not there.
    if (static_cast<int>(weapon) >= static_cast<int>(maxWeapon)) return;
    upgradeDb->currentWeapon.Value(static_cast<WeaponType>(static_cast<int>(weapon) + 1));
}

}  // namespace cubeshot
