#pragma once

#include <memory>
#include <string>
#include <vector>

#include "DestructionFixture.h"
#include "engine/core/Math.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "game/flow/GameEventSystem.h"
#include "game/weapons/Bullet.h"
#include "game/weapons/BulletConfig.h"
#include "game/weapons/ExplosionParticles.h"
#include "game/weapons/Riffle.h"
#include "game/weapons/Rpg.h"
#include "game/weapons/Weapon.h"
#include "game/weapons/WeaponAnimator.h"
#include "game/weapons/WeaponRecoil.h"
#include "game/weapons/WeaponSleeve.h"

namespace weapons_test {

/// The destruction fixture plus the bus (in the `Game` state), a pool with bullets, rockets,
/// cases and explosions, and builders for weapons as the templates make them: the weapon's
/// component and recoil on the root, a model child with the animator, a muzzle child with the
/// flash and a case anchor.
class WeaponFixture : public destruction_test::DestructionFixture {
protected:
    static constexpr float kSpeed = 40.0f;
    static inline const engine::Vector3 kWeaponPoint{0.0f, 2.0f, -20.0f};

    WeaponFixture() {
        bulletConfig = std::make_shared<cubeshot::BulletConfig>();
        bulletConfig->speed = kSpeed;
        bulletConfig->forceStrength = 20.0f;
        bulletConfig->collisionLayerMask = 1u << kCubeLayer;
        BuildPool({Row(cubeshot::PooledObjectType::PistolBullet, BulletTemplate("PistolBullet"), 4),
                   Row(cubeshot::PooledObjectType::RPGBullet, BulletTemplate("Rocket"), 1),
                   Row(cubeshot::PooledObjectType::PistolSleeve, SleeveTemplate(), 4),
                   Row(cubeshot::PooledObjectType::ExplosionVfx, ExplosionTemplate(), 2)});
        bus = world->CreateObject("Bus")->AddComponent<cubeshot::GameEventSystem>();
        bus->HandleChangeGameState(cubeshot::GameState::Game);
        bus->PlayerShooted.Subscribe([this](engine::Vector3) { ++pulls; });
        StepFrames();
    }

    engine::SceneObject* BulletTemplate(const char* name) {
        engine::SceneObject* object = Template(name);
        object->AddComponent<cubeshot::Bullet>()->SetConfig(bulletConfig);
        return object;
    }

    engine::SceneObject* SleeveTemplate() {
        engine::SceneObject* object = Template("Sleeve");
        object->SetLayer(kMoneyLayer);  // meets the floor only
        object->AddComponent<engine::Rigidbody>();
        object->AddComponent<engine::BoxCollider>()->SetSize({0.1f, 0.1f, 0.3f});
        object->AddComponent<cubeshot::WeaponSleeve>();
        return object;
    }

    engine::SceneObject* ExplosionTemplate() {
        engine::SceneObject* object = Template("Explosion");
        auto* particles = object->AddComponent<engine::ParticleSystem>();
        particles->SetDuration(0.5f);
        particles->SetPlayOnAwake(false);
        object->AddComponent<cubeshot::ExplosionParticles>();
        return object;
    }

    /// A detached weapon tree of class T as a template builds it, looking along +z; `tune` may
    /// change its settings. Kept alive by the fixture.
    template <class T>
    T& WeaponTemplate(const std::string& name, float focusRadius = 5.0f) {
        auto root = engine::SceneObject::CreateDetached(name);
        templates.push_back(root);
        auto* weapon = root->AddComponent<T>();
        auto* recoil = root->AddComponent<cubeshot::WeaponRecoil>();
        recoil->recoilAngle = 4.0f;
        recoil->recoilTime = 0.05f;
        recoil->returnTime = 0.1f;
        auto model = engine::SceneObject::CreateDetached("Model");
        model->GetTransform().SetParent(&root->GetTransform(), false);
        auto* animator = model->AddComponent<engine::Animator>();
        model->AddComponent<cubeshot::WeaponAnimator>()->animator = engine::Ref<engine::Animator>(animator);
        auto muzzle = engine::SceneObject::CreateDetached("Muzzle");
        muzzle->GetTransform().SetParent(&root->GetTransform(), false);
        muzzle->GetTransform().SetLocalPosition({0.0f, 0.0f, 1.0f});
        muzzle->AddComponent<engine::ParticleSystem>()->SetPlayOnAwake(false);
        weapon->bulletReleaseAnchor = engine::Ref<engine::Transform>(&muzzle->GetTransform());
        weapon->sleeveSpawnAnchor = engine::Ref<engine::Transform>(&root->GetTransform());
        weapon->sleeveForce = {1.0f, 1.0f, 0.0f};
        weapon->cameraFocusRadius = focusRadius;
        return *weapon;
    }

    /// A live weapon of class T at the weapon point, not yet set up.
    template <class T>
    T& MakeWeapon() {
        T& weaponTemplate = WeaponTemplate<T>("Weapon");
        engine::SceneObject* copy = world->Instantiate(weaponTemplate.GetSceneObject());
        copy->GetTransform().SetPosition(kWeaponPoint);
        return *copy->GetComponent<T>();
    }

    static cubeshot::WeaponConfig Config(int ammo, int damageMin = 5, int damageMax = 5, int radius = 1) {
        return {cubeshot::WeaponType::Pistol, damageMin, damageMax, radius, ammo};
    }

    /// Bullets launched and still on their way.
    int FlyingBullets() const {
        int count = 0;
        for (const auto* bullet : world->FindObjectsOfType<cubeshot::Bullet>())
            if (bullet->IsFlying()) ++count;
        return count;
    }

    /// Presses the trigger, steps `seconds` and releases it.
    void Hold(cubeshot::Weapon& weapon, float seconds) {
        const engine::Vector3 ahead = weapon.GetTransform().position() + engine::Vector3{0.0f, 0.0f, 10.0f};
        bus->OnShootStarted(ahead);
        StepSeconds(seconds);
        bus->OnShootStopped(ahead);
    }

    std::shared_ptr<cubeshot::BulletConfig> bulletConfig;
    cubeshot::GameEventSystem* bus = nullptr;
    int pulls = 0;
    std::vector<std::shared_ptr<engine::SceneObject>> templates;
};

}  // namespace weapons_test
