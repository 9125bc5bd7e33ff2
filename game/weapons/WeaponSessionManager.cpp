/*
 * Works out the figures of the weapon to install from the stored upgrade levels and passes them to
 * the weapon manager. A changed weapon type and a bought upgrade both end in
 * InstallWeaponWithUpgrades, which seeds missing levels in the upgrade record, initialises a new
 * controller with the type's tables, reads a config from it and calls SetWeapon. Temporary weapons
 * go another way: GetWeaponConfigByType reads the tables directly and only returns the figures,
 * without installing anything.
 */
#include "game/weapons/WeaponSessionManager.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "framework/MC.h"
#include "game/flow/GameEventSystem.h"
#include "game/weapons/WeaponManager.h"
#include "persistence/PlayerDb.h"
#include "persistence/UpgradeDb.h"

namespace cubeshot {

void WeaponSessionManager::Awake() {
    MC::Instance().Add<WeaponSessionManager>(this, SetMode::Force);
}

void WeaponSessionManager::Setup() {
    MC::Instance().GetSingleComponent(this, eventSystem, true);
    // Goes first because it looks up the upgrade record, which the subscription below needs.
    UpdateWeapon();
    // Subscribes only when no record subscribed to earlier is still alive, so a repeated set-up
    // does not add the callback to the same record twice.
    if (const auto db = upgradeDb.Get(this); db != nullptr && subscribedDb.expired()) {
        db->currentWeapon.ChangedCallback.Subscribe(this, &WeaponSessionManager::InstallWeaponWithUpgrades);
        subscribedDb = db;
    }
    if (GameEventSystem* system = eventSystem.Get())
        system->WeaponUpgraded.Subscribe(this, &WeaponSessionManager::UpdateWeapon);
}

void WeaponSessionManager::OnDestroy() {
    // The weak pointer names the record really subscribed to, which need not be the one upgradeDb
    // holds now. If that record is gone, its callback went with it.
    if (const auto db = subscribedDb.lock())
        db->currentWeapon.ChangedCallback.Unsubscribe(this, &WeaponSessionManager::InstallWeaponWithUpgrades);
    subscribedDb.reset();
    GameEventSystem* system = nullptr;
    // The bus is looked up afresh, and only while the registry exists; otherwise this step is
    // skipped.
    if (MC::HasInstance() && MC::Instance().GetSingleComponent(this, system, false))
        system->WeaponUpgraded.Unsubscribe(this, &WeaponSessionManager::UpdateWeapon);
}

void WeaponSessionManager::Reset() {
    if (WeaponManager* manager = weaponManager.Get()) manager->ResetWeapon();
}

void WeaponSessionManager::ResetAmmo() {
    WeaponManager* manager = weaponManager.Get();
    // There may be no weapon even with a manager in place, for instance when the first
    // installation found no template.
    if (manager != nullptr && manager->CurrentWeapon() != nullptr) manager->CurrentWeapon()->ResetAmmo();
}

void WeaponSessionManager::UpdateWeapon() {
    upgradeDb.Find(this, true);
    if (const auto db = upgradeDb.Get(this)) InstallWeaponWithUpgrades(db->currentWeapon.Value());
}

const WeaponUpgradeDataConfig* WeaponSessionManager::Bundle(WeaponType weaponType) const {
    if (upgradeConfig) {
        // An entry that holds no bundle counts as missing, so callers may dereference any non-null
        // result.
        const auto entry = upgradeConfig->upgrades.find(weaponType);
        if (entry != upgradeConfig->upgrades.end() && entry->second) return entry->second.get();
    }
    engine::Log::Error("Missing upgrade config on " + WeaponTypeName(weaponType), this);
    return nullptr;
}

void WeaponSessionManager::IntializeWeaponUpgradeData(const UpgradeController::Tables& upgrades,
                                                      UpgradeDb& db) {
    // Adds level 0 only for ids without an entry; levels already bought stay as they are, and
    // empty table slots are skipped.
    for (const auto& table : upgrades)
        if (table && !db.upgradeLvlData.contains(table->id())) db.upgradeLvlData.emplace(table->id(), 0);
}

void WeaponSessionManager::InstallWeaponWithUpgrades(WeaponType weaponType) {
    const WeaponUpgradeDataConfig* bundle = Bundle(weaponType);
    WeaponManager* manager = weaponManager.Get();
    const auto db = upgradeDb.Get(this);
    // Anything missing here leaves the installed weapon and the current controller untouched.
    if (bundle == nullptr || db == nullptr || manager == nullptr) return;
    const auto upgrades = bundle->GetUpgrades();
    IntializeWeaponUpgradeData(upgrades, *db);
    // The controller is replaced before the config is known to be complete, so a missing table
    // below keeps the old weapon but not the old controller.
    upgradeController = UpgradeController::Create();
    upgradeController->Init(upgrades);
    if (const auto config = GetWeaponConfig(*upgradeController, *db)) manager->SetWeapon(*config);
}

std::optional<WeaponConfig> WeaponSessionManager::GetWeaponConfig(const UpgradeController& controller,
                                                                  const UpgradeDb& db) const {
    WeaponConfig config;
    // The type is read from the record, while the controller's tables were chosen by the caller's
    // weaponType, so the two must agree at this point.
    config.weapon = db.currentWeapon.Value();
    const std::string name = WeaponTypeName(config.weapon);
    const UpgradeLvlData* data = nullptr;
    if (!controller.TryGetLvlData<BulletDamageUpgradeData>(data)) {
        engine::Log::Error(fmt::format("Missing bullet damage upgrade config on {0}", name), this);
        return std::nullopt;
    }
    // The cast is unchecked: it relies on the lookup by BulletDamageUpgradeData yielding damage
    // level data. The radius and ammunition casts below rely on the same pairing.
    const auto& damage = static_cast<const BulletDamageUpgradeLvlData&>(*data);
    config.damageMin = damage.minDamage;
    config.damageMax = damage.maxDamage;
    if (!controller.TryGetLvlData<BulletRadiusUpgradeData>(data)) {
        engine::Log::Error(fmt::format("Missing bullet radius upgrade config on {0}", name), this);
        return std::nullopt;
    }
    config.radius = static_cast<const BulletRadiusUpgradeLvlData&>(*data).radius;
    if (!controller.TryGetLvlData<WeaponAmmoUpgradeData>(data)) {
        engine::Log::Error(fmt::format("Missing weapon ammo upgrade config on {0}", name), this);
        return std::nullopt;
    }
    config.ammo = static_cast<const WeaponAmmoUpgradeLvlData&>(*data).ammo;
    return config;
}

std::optional<WeaponConfig> WeaponSessionManager::GetWeaponConfigByType(WeaponType targetWeaponType) {
    PlayerDb* playerDb = nullptr;
    MC::Instance().GetSingleComponent(this, playerDb, true);
    const auto db = upgradeDb.Get(this);
    if (playerDb == nullptr || db == nullptr) return std::nullopt;
    const WeaponUpgradeDataConfig* own = Bundle(playerDb->currentWeaponType);
    const WeaponUpgradeDataConfig* target = Bundle(targetWeaponType);
    // Only the target must have both tables; a table the owned weapon lacks reads as level 0
    // below.
    if (own == nullptr || target == nullptr || !target->damage || !target->radius) return std::nullopt;

    // A table without a stored level reads as 0 and, unlike at installation, no entry is added to
    // the record.
    const auto storedLevel = [&](const UpgradeData* table) {
        if (table == nullptr || !db->upgradeLvlData.contains(table->id())) return 0;
        return db->upgradeLvlData.find(table->id())->second;
    };
    WeaponConfig config{targetWeaponType, 0, 0, 0, TempWeaponAmmo};
    // The owned weapon's levels read the target's tables, capped at their last level: the
    // target may have fewer levels than the player has bought.
    const int damageLevel =
        std::clamp(storedLevel(own->damage.get()), 0, std::max(target->damage->MaxLvl(), 0));
    // With a stored level of 7 and a target MaxLvl of 4, the result is 4. The inner max keeps the
    // upper bound from falling below 0, which std::clamp requires.
    const int radiusLevel =
        std::clamp(storedLevel(own->radius.get()), 0, std::max(target->radius->MaxLvl(), 0));
    const auto damage = target->damage->GetMinMaxValueByLevel(damageLevel);
    const auto radius = target->radius->GetValueByLevel(radiusLevel);
    // One absent value is enough to give up, so no config is returned with a figure left unset.
    if (!damage || !radius) {
        engine::Log::Error("Missing upgrade lvl data");
        return std::nullopt;
    }
    config.damageMin = damage->first;
    config.damageMax = damage->second;
    config.radius = *radius;
    return config;
}

void WeaponSessionManager::RemapReferences(const engine::CloneMap& map) {
    engine::RemapFieldReferences(*this, map);
}

}  // namespace cubeshot
