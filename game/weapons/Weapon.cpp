/*
 * Carries a shot from the trigger to the bullet. Setup finds the parts, joins the bus and fills
 * the clip in the player's record; StartShoot and StopShoot switch a flag that Update reads to
 * pace the pulls. A pull goes through the animator and the bus and comes back to Shoot, which
 * spends a round and places a pooled bullet before launching it. Derived weapons replace single
 * steps of this chain, and Detach undoes the bus part of the set-up.
 */
#include "game/weapons/Weapon.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "framework/MC.h"
#include "framework/ObjectPooler.h"
#include "game/flow/GameEventSystem.h"
#include "game/weapons/Bullet.h"
#include "game/weapons/WeaponAnimator.h"
#include "game/weapons/WeaponRecoil.h"
#include "game/weapons/WeaponSleeve.h"
#include "persistence/PlayerDb.h"

namespace cubeshot {

void Weapon::Setup(GameEventSystem& system, const WeaponConfig& weaponConfig) {
    playerDb.Find(this, true);
    engine::SceneObject& object = GetSceneObject();
    weaponAnimator = engine::Ref<WeaponAnimator>(object.GetComponentInChildren<WeaponAnimator>(true));
    shootVfx =
        engine::Ref<engine::ParticleSystem>(object.GetComponentInChildren<engine::ParticleSystem>(true));
    weaponRecoil = engine::Ref<WeaponRecoil>(object.GetComponent<WeaponRecoil>());
    // Checked before the bus is stored and joined: after a failed first set-up InGame is false and
    // nothing fires.
    if (!weaponAnimator) {
        engine::Log::Error("Missing weapon animator on weapon", this);
        return;
    }
    weaponAnimator->Setup();

    eventSystem = engine::Ref<GameEventSystem>(&system);
    config = weaponConfig;
    // Taken before the aim handler is attached, so ResetRotation returns to the pose the weapon
    // was installed in.
    baseWeaponRotation = GetTransform().rotation();

    Detach();  // a second set-up must not attach the handlers twice
    system.PlayerShooted.Subscribe(this, &Weapon::Shoot);
    system.PlayerShootStarted.Subscribe(this, &Weapon::StartShoot);
    system.PlayerShootStopped.Subscribe(this, &Weapon::StopShoot);
    system.PlayerAimPositionUpdate.Subscribe(this, &Weapon::TargetWeaponAt);
    subscribed = eventSystem;

    if (const auto player = playerDb.Get(this)) {
        player->currentAmmo.Value(config.ammo);
        player->defaultAmmo.Value(config.ammo);
        clipSetUp = true;
    }
}

void Weapon::Detach() {
    isShooting = false;
    // Uses the bus actually joined, since Setup may already have stored another in eventSystem;
    // the reset at the end turns a second call into a no-op on the bus.
    if (GameEventSystem* system = subscribed.Get()) {
        system->PlayerShooted.Unsubscribe(this, &Weapon::Shoot);
        system->PlayerShootStarted.Unsubscribe(this, &Weapon::StartShoot);
        system->PlayerShootStopped.Unsubscribe(this, &Weapon::StopShoot);
        system->PlayerAimPositionUpdate.Unsubscribe(this, &Weapon::TargetWeaponAt);
    }
    subscribed.Reset();
}

void Weapon::OnDestroy() {
    Detach();
}

bool Weapon::InGame() const {
    const GameEventSystem* system = eventSystem.Get();
    return system != nullptr && system->CurrentGameState() == GameState::Game;
}

void Weapon::TargetWeaponAt(engine::Vector3 target) {
    engine::Transform& transform = GetTransform();
    if (target == transform.position()) return;  // no direction to face
    transform.LookAt(target);
}

void Weapon::StartShoot(engine::Vector3 target) {
    if (!InGame()) return;
    isShooting = true;
    TargetWeaponAt(target);
}

void Weapon::StopShoot(engine::Vector3 target) {
    // No game state check here, unlike StartShoot, so a release that comes after the game has
    // ended still clears the trigger.
    isShooting = false;
    TargetWeaponAt(target);
}

void Weapon::ResetAmmo() {
    if (!clipSetUp) return;
    if (const auto player = playerDb.Get(this)) player->currentAmmo.Value(config.ammo);
}

bool Weapon::HasAmmo() const {
    if (!clipSetUp) return false;
    const auto player = playerDb.Get(this);
    return player != nullptr && player->currentAmmo.Value() > 0;
}

void Weapon::SpendAmmo() {
    // Does not check for an empty clip; the callers test HasAmmo first.
    if (const auto player = playerDb.Get(this)) player->currentAmmo.Value(player->currentAmmo.Value() - 1);
}

void Weapon::ResetRotation() {
    GetTransform().SetRotation(baseWeaponRotation);
}

void Weapon::Update() {
    if (!isShooting) return;
    const auto now = static_cast<float>(GetWorld().GetTime().time());
    // The pause counts from the last pull, even across a release, so quick taps do not beat the
    // cadence. At 0.5 s with frames of 0.2 s, a pull at 1.0 is followed by one at 1.6, the
    // overshoot not being made up.
    if (now - lastShootTime < timeBeetwenShot) return;
    if (WeaponAnimator* animator = weaponAnimator.Get()) animator->StartShoot();
    lastShootTime = now;
}

void Weapon::Shoot(engine::Vector3 /*target*/) {
    if (!InGame() || !HasAmmo()) return;
    SpendAmmo();
    ReleaseBullet();
    ReleaseSleeve();
    Recoil();
}

Bullet* Weapon::TakeBullet() {
    engine::SceneObject* object = ObjectPooler::Instance(GetWorld()).GetObject(bulletType);
    if (object == nullptr) return nullptr;
    auto* bullet = object->GetComponent<Bullet>();
    if (bullet == nullptr) {
        engine::Log::Error("Pooled " + PooledObjectTypeName(bulletType) + " has no Bullet", this);
        // Already out of the pool, so it is handed back instead of being left in the scene unused.
        ObjectPooler::Instance(GetWorld()).TrySendToPool(object);
    }
    return bullet;
}

int Weapon::DrawDamage() {
    // A range of 2 to 4 is passed as 2 and 5, so that 4 can be drawn too.
    return GetWorld().GetRandom().Range(config.damageMin, config.damageMax + 1);
}

void Weapon::ReleaseBullet() {
    Bullet* bullet = TakeBullet();
    if (bullet == nullptr) return;
    // Placed first, so the launch starts from the muzzle and along the aim.
    TargetBullet(*bullet);
    bullet->Launch(static_cast<float>(DrawDamage()), static_cast<float>(config.radius));
}

void Weapon::TargetBullet(Bullet& bullet) {
    const engine::Transform* anchor = bulletReleaseAnchor.Get();
    const engine::Transform& self = GetTransform();
    bullet.GetTransform().SetPositionAndRotation(anchor != nullptr ? anchor->position() : self.position(),
                                                 self.rotation());
}

void Weapon::Recoil() {
    if (WeaponRecoil* recoil = weaponRecoil.Get()) recoil->Recoil();
}

void Weapon::ReleaseSleeve() {
    // Played before the anchor test, so a weapon that throws no case still flashes.
    if (engine::ParticleSystem* flash = shootVfx.Get()) flash->Play();
    const engine::Transform* anchor = sleeveSpawnAnchor.Get();
    if (anchor == nullptr) return;
    engine::SceneObject* object = ObjectPooler::Instance(GetWorld()).GetObject(sleeveObjectType);
    if (object == nullptr) return;
    object->GetTransform().SetPositionAndRotation(anchor->position(), anchor->rotation());
    if (auto* sleeve = object->GetComponent<WeaponSleeve>()) sleeve->StartDissapear();
    if (auto* body = object->GetComponent<engine::Rigidbody>())
        body->AddForce(sleeveForce, engine::ForceMode::Impulse);
}

void Weapon::RemapReferences(const engine::CloneMap& map) {
    engine::RemapFieldReferences(*this, map);
}

}  // namespace cubeshot
