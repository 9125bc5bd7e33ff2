/*
 * Lends the player a stronger weapon and later puts the old one back. Target() maps the player's
 * current weapon type through a configured table, and Icon, IsAvailable and Activate each ask it
 * afresh, so a missing player record or table entry means no icon, no offer and no swap. Activate
 * passes the weapon's session settings to WeaponManager and has the game screen show the unlimited
 * clip; Deactivate takes both back.
 */
#include "game/boosters/BoosterTempWeaponConfig.h"

#include "framework/MC.h"
#include "game/weapons/WeaponManager.h"
#include "game/weapons/WeaponSessionManager.h"
#include "persistence/PlayerDb.h"
#include "ui/GameScreen.h"

namespace cubeshot {

const WeaponType* BoosterTempWeaponConfig::Target() const {
    PlayerDb* player = nullptr;
    if (!MC::Instance().GetSingleComponent(this, player, true)) return nullptr;
    const auto it = currentToBoostWeaponData.find(player->currentWeaponType);
    return it == currentToBoostWeaponData.end() ? nullptr : &it->second;
}

std::shared_ptr<engine::Texture2D> BoosterTempWeaponConfig::Icon() const {
    const WeaponType* target = Target();
    if (target == nullptr) return nullptr;
    const auto it = iconByWeaponTypeData.find(*target);
    return it == iconByWeaponTypeData.end() ? nullptr : it->second;
}

bool BoosterTempWeaponConfig::IsAvailable() const {
    return Target() != nullptr;
}

void BoosterTempWeaponConfig::Activate(engine::World& world) {
    const WeaponType* target = Target();
    WeaponManager* weapons = nullptr;
    WeaponSessionManager* session = nullptr;
    if (target == nullptr || !MC::Instance().GetSingleComponent(this, weapons, true) ||
        !MC::Instance().GetSingleComponent(this, session, true))
        return;
    const WeaponType targetType = *target;
    if (const auto config = session->GetWeaponConfigByType(targetType))
        weapons->SetTempWeapon(targetType, *config, vfx);
    if (GameScreen* screen = GameScreen::FindLive(world)) screen->BoostInfinityClip(clipViewTemplate.Get());
}

void BoosterTempWeaponConfig::Deactivate(engine::World& world) {
    isActive = false;
    WeaponManager* weapons = nullptr;
    // The check keeps this call harmless when Activate returned early or found no settings for the
    // weapon: with nothing installed there is nothing to reset.
    if (MC::Instance().GetSingleComponent(this, weapons, true) && weapons->IsTempWeaponInstalled())
        weapons->ResetTempWeapon(vfx);
    if (GameScreen* screen = GameScreen::FindLive(world)) screen->CancelBoostInfinityClip();
}

}  // namespace cubeshot
