/*
 * Ties the names used in content to the C++ types that stand behind them, through one asset
 * registration followed by the component registrations.
 */
#include "game/weapons/WeaponsContent.h"

#include "engine/content/ContentTypes.h"
#include "game/weapons/Bullet.h"
#include "game/weapons/BulletCollider.h"
#include "game/weapons/BulletConfig.h"
#include "game/weapons/BulletCubeHitRegistrator.h"
#include "game/weapons/CameraTargetController.h"
#include "game/weapons/CrosshairController.h"
#include "game/weapons/CubeViewPoint.h"
#include "game/weapons/ExplosionParticles.h"
#include "game/weapons/JoystickListener.h"
#include "game/weapons/Riffle.h"
#include "game/weapons/Rpg.h"
#include "game/weapons/Weapon.h"
#include "game/weapons/WeaponAnimator.h"
#include "game/weapons/WeaponManager.h"
#include "game/weapons/WeaponRecoil.h"
#include "game/weapons/WeaponSessionManager.h"
#include "game/weapons/WeaponSleeve.h"

namespace cubeshot {

// Each literal is independent of its class name: after renaming a class, keep the literal, or
// content that uses the old name no longer matches.
void RegisterWeaponsContent(engine::ContentTypes& types) {
    types.RegisterAsset<BulletConfig>("BulletConfig");
    types.RegisterComponent<Bullet>("Bullet");
    types.RegisterComponent<BulletCollider>("BulletCollider");
    types.RegisterComponent<BulletCubeHitRegistrator>("BulletCubeHitRegistrator");
    types.RegisterComponent<ExplosionParticles>("ExplosionParticles");
    types.RegisterComponent<Weapon>("Weapon");
    types.RegisterComponent<Riffle>("Riffle");
    // No header above bears this name; the declaration arrives through one of the other weapon
    // headers.
    types.RegisterComponent<Shotgun>("Shotgun");
    types.RegisterComponent<Rpg>("Rpg");
    types.RegisterComponent<WeaponRecoil>("WeaponRecoil");
    // Needs an entry besides its base class, since only this type has the recoilOffsetXMin and
    // recoilOffsetXMax fields and the backward punch.
    types.RegisterComponent<WeaponRecoilHorizontal>("WeaponRecoilHorizontal");
    types.RegisterComponent<WeaponAnimator>("WeaponAnimator");
    types.RegisterComponent<WeaponSleeve>("WeaponSleeve");
    // The managers are scene components too, so content can supply their configured fields, such
    // as weaponSpawnPoint and upgradeConfig.
    types.RegisterComponent<WeaponManager>("WeaponManager");
    types.RegisterComponent<WeaponSessionManager>("WeaponSessionManager");
    types.RegisterComponent<CameraTargetController>("CameraTargetController");
    types.RegisterComponent<JoystickListener>("JoystickListener");
    types.RegisterComponent<CrosshairController>("CrosshairController");
    types.RegisterComponent<CubeViewPoint>("CubeViewPoint");
}

}  // namespace cubeshot
