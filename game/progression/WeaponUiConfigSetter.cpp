/*
 * Keeps the shop's track entries on the tables of the owned weapon. Setup subscribes to the weapon
 * value of the registered UpgradeDb, and each change then runs UpdateAllEntitys, which picks the
 * weapon's bundle and hands its tables to the entries. The record is held weakly, so following it
 * doesn't keep it alive.
 */
#include "game/progression/WeaponUiConfigSetter.h"

#include "engine/core/Log.h"
#include "framework/MC.h"

namespace cubeshot {

void WeaponUiConfigSetter::Awake() {
    MC::Instance().Add<WeaponUiConfigSetter>(this, SetMode::Force);
}

void WeaponUiConfigSetter::Setup() {
    std::shared_ptr<UpgradeDb> upgradeDb;
    if (!MC::Instance().GetSingleComponent(this, upgradeDb, true)) return;
    // Dropping the old subscription first lets Setup run again, on a new record or the same one,
    // without double notifications.
    if (auto previous = followed_.lock())
        previous->currentWeapon.ChangedCallback.Unsubscribe(this, &WeaponUiConfigSetter::UpdateAllEntitys);
    upgradeDb->currentWeapon.ChangedCallback.Subscribe(this, &WeaponUiConfigSetter::UpdateAllEntitys);
    followed_ = upgradeDb;
    // The subscription reports later changes only, so the present weapon is applied by hand.
    UpdateAllEntitys(upgradeDb->currentWeapon.Value());
}

void WeaponUiConfigSetter::UpdateAllEntitys(WeaponType weaponType) {
    const WeaponUpgradeDataConfig* bundle = nullptr;
    if (weaponUpgradeConfig != nullptr)
        if (const auto it = weaponUpgradeConfig->upgrades.find(weaponType);
            it != weaponUpgradeConfig->upgrades.end())
            bundle = it->second.get();
    // A weapon without a key and a key with a null bundle both end here.
    if (bundle == nullptr) {
        engine::Log::Error("Missing upgrade tables of weapon " + WeaponTypeName(weaponType), this);
        return;
    }
    if (ammoUpgrade != nullptr) ammoUpgrade->SetUpgrade(bundle->AmmoUpgrade());
    if (damageUpgrade != nullptr) damageUpgrade->SetUpgrade(bundle->DamageUpgrade());
    if (radiusUpgrade != nullptr) radiusUpgrade->SetUpgrade(bundle->RadiusUpgrade());
}

void WeaponUiConfigSetter::OnDestroy() {
    if (auto upgradeDb = followed_.lock())
        upgradeDb->currentWeapon.ChangedCallback.Unsubscribe(this, &WeaponUiConfigSetter::UpdateAllEntitys);
}

}  // namespace cubeshot
