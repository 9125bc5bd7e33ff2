/*
 * Keeps one weapon installed for the player and swaps it for purchases, skins and temporary
 * weapons. Every swap goes through Replace, which detaches and destroys the old weapon, copies a
 * template at the spawn point and sets the copy up. Since that set-up refills the clip, a
 * temporary weapon first saves the player's rounds and figures, and ResetTempWeapon writes the
 * rounds back afterwards. Setup has to run first: it supplies the bus, the player's record and the
 * controllers used here.
 */
#include "game/weapons/WeaponManager.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "framework/MC.h"
#include "game/flow/GameEventSystem.h"
#include "game/progression/SkinsController.h"
#include "game/weapons/CameraTargetController.h"
#include "persistence/PlayerDb.h"

namespace cubeshot {

void WeaponManager::Setup(GameEventSystem& system) {
    eventSystem = engine::Ref<GameEventSystem>(&system);
    MC::Instance().Add<WeaponManager>(this, SetMode::Force);
    playerDb.Find(this, true);
    MC::Instance().GetSingleComponent(this, skinsController, true);
    MC::Instance().GetSingleComponent(this, cameraTargetController, true);
}

const Weapon* WeaponManager::DefaultTemplate(WeaponType weaponType) const {
    const auto entry = weaponTemplates.find(weaponType);
    return entry == weaponTemplates.end() ? nullptr : entry->second.Get();
}

const Weapon* WeaponManager::GetActualWeaponTemplateByType(WeaponType weaponType) const {
    // The current skin wins whatever weaponType says, and the default template serves only when no
    // skin with a Weapon is found.
    if (const SkinsController* skins = skinsController.Get())
        if (const engine::SceneObject* skin = skins->GetCurrentSkinTemplate().Get())
            if (const auto* weapon = skin->GetComponent<Weapon>()) return weapon;
    return DefaultTemplate(weaponType);
}

bool WeaponManager::Replace(const Weapon& weaponTemplate, const WeaponConfig& config) {
    GameEventSystem* system = eventSystem.Get();
    if (system == nullptr) {
        engine::Log::Error("WeaponManager is not set up", this);
        return false;
    }
    // A weapon replaced while the finger is down (a temporary weapon coming or going, an upgrade
    // bought mid-level) hands over the trigger and the aim: the press that started the shooting
    // was heard by the old weapon only, and the finger may stay down until the level ends.
    bool shooting = false;
    engine::Quaternion aim{};
    if (Weapon* old = currentWeapon.Get()) {
        shooting = old->IsShooting();
        aim = old->GetTransform().rotation();
        old->Detach();  // the bus must not reach it in the frame that remains
        GetWorld().Destroy(&old->GetSceneObject());
    }
    currentWeapon.Reset();
    engine::SceneObject* copy =
        GetWorld().Instantiate(weaponTemplate.GetSceneObject(), weaponSpawnPoint.Get());
    Weapon* weapon = copy != nullptr ? copy->GetComponent<Weapon>() : nullptr;
    // The old weapon is gone by now, so a failed copy leaves none installed.
    if (weapon == nullptr) return false;
    currentWeapon = engine::Ref<Weapon>(weapon);
    weapon->Setup(*system, config);
    // Must follow Setup, whose Detach call clears the shooting flag and which records the spawn
    // rotation as the base; setting the aim earlier would make ResetRotation return to it.
    if (shooting) {
        weapon->GetTransform().SetRotation(aim);
        weapon->SetIsShooting(true);
    }
    if (CameraTargetController* target = cameraTargetController.Get())
        target->SetWeaponRadiusValue(weapon->CameraFocusRadius());
    return true;
}

void WeaponManager::HandleWeaponBought() {
    const auto player = playerDb.Get(this);
    if (player == nullptr) return;
    player->currentWeaponSkinId.clear();
    player->usedWeaponSkinsIds.clear();
}

void WeaponManager::SetWeapon(const WeaponConfig& config) {
    const auto player = playerDb.Get(this);
    if (player == nullptr) return;
    // Compared before the type is overwritten below. With no live weapon, as on the first
    // installation, the skin ids are kept; with one, they are cleared only if the type changes.
    if (currentWeapon.IsAlive() && config.weapon != player->currentWeaponType) HandleWeaponBought();
    player->currentWeaponType = config.weapon;
    const Weapon* weaponTemplate = GetActualWeaponTemplateByType(config.weapon);
    if (weaponTemplate == nullptr) {
        engine::Log::Error("Missing weapon template for " + WeaponTypeName(config.weapon), this);
        return;
    }
    Replace(*weaponTemplate, config);
    tempWeaponInstalled = false;
}

void WeaponManager::SpawnEffect(const engine::Ref<engine::SceneObject>& vfx) {
    if (const engine::SceneObject* effect = vfx.Get())
        GetWorld().Instantiate(*effect, weaponSpawnPoint.Get());
}

void WeaponManager::SetTempWeapon(WeaponType targetWeaponType, const WeaponConfig& targetWeaponConfig,
                                  const engine::Ref<engine::SceneObject>& vfx) {
    // Skins are left out: a temporary weapon comes in its default look.
    const Weapon* weaponTemplate = DefaultTemplate(targetWeaponType);
    if (weaponTemplate == nullptr) {
        engine::Log::Error("Missing weapon template for " + WeaponTypeName(targetWeaponType), this);
        return;
    }
    SpawnEffect(vfx);
    // A temporary weapon replacing another keeps the player's own state saved by the first.
    if (!tempWeaponInstalled) {
        // Read before Replace, whose set-up overwrites the count. With 5 rounds left of 12 and a
        // temporary clip of 30, 5 is saved, the way back refills to 12 and then puts 5 in place.
        if (const auto player = playerDb.Get(this)) cacheAmmoAmount = player->currentAmmo.Value();
        if (const Weapon* own = currentWeapon.Get()) currentWeaponConfig = own->Config();
    }
    if (Replace(*weaponTemplate, targetWeaponConfig)) tempWeaponInstalled = true;
}

void WeaponManager::ResetTempWeapon(const engine::Ref<engine::SceneObject>& vfx) {
    const auto player = playerDb.Get(this);
    if (player == nullptr) return;
    SpawnEffect(vfx);
    // SetTempWeapon does not touch currentWeaponType, so it still names the player's own weapon.
    const Weapon* weaponTemplate = GetActualWeaponTemplateByType(player->currentWeaponType);
    if (weaponTemplate == nullptr) {
        engine::Log::Error("Missing weapon template for " + WeaponTypeName(player->currentWeaponType), this);
        return;
    }
    if (!Replace(*weaponTemplate, currentWeaponConfig)) return;
    tempWeaponInstalled = false;
    player->currentAmmo.Value(cacheAmmoAmount);  // after the set-up refilled it
}

void WeaponManager::SetNewSkin(const engine::Ref<Weapon>& newWeaponSkin) {
    const Weapon* skin = newWeaponSkin.Get();
    const Weapon* installed = currentWeapon.Get();
    if (skin == nullptr || installed == nullptr) return;
    // A copy, because Config returns a reference into the weapon that Replace destroys. The set-up
    // of the new skin also refills the clip.
    const WeaponConfig config = installed->Config();
    Replace(*skin, config);
}

void WeaponManager::ResetWeapon() {
    Weapon* weapon = currentWeapon.Get();
    if (weapon == nullptr) return;
    weapon->ResetAmmo();
    // Turns the weapon towards the origin as a side effect, so the rotation is restored after it.
    weapon->StopShoot({0.0f, 0.0f, 0.0f});
    weapon->ResetRotation();
}

void WeaponManager::ResetAmmo() {
    if (Weapon* weapon = currentWeapon.Get()) weapon->ResetAmmo();
}

void WeaponManager::RemapReferences(const engine::CloneMap& map) {
    engine::RemapFieldReferences(*this, map);
}

}  // namespace cubeshot
