#pragma once

#include <cstdint>
#include <memory>

#include "DestructionFixture.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/render/ParticleSystem.h"
#include "game/weapons/Bullet.h"
#include "game/weapons/BulletConfig.h"
#include "game/weapons/ExplosionParticles.h"

namespace weapons_test {

/// The destruction fixture plus pooled bullets and explosions. Bullets are fired from below and
/// in front of the sculpture, as the weapon does, so that they fly a while in the picture plane.
class BulletFixture : public destruction_test::DestructionFixture {
protected:
    static constexpr float kSpeed = 50.0f;
    static constexpr float kExplosionTime = 0.5f;
    static inline const engine::Vector3 kMuzzle{0.0f, -5.0f, -30.0f};

    BulletFixture() {
        bulletConfig = std::make_shared<cubeshot::BulletConfig>();
        bulletConfig->speed = kSpeed;
        bulletConfig->forceStrength = 20.0f;
        bulletConfig->collisionLayerMask = 1u << kCubeLayer;
        BuildPool({Row(cubeshot::PooledObjectType::PistolBullet, BulletTemplate(), 2),
                   Row(cubeshot::PooledObjectType::ExplosionVfx, ExplosionTemplate(), 2)});
        StepFrames();  // a launch moves the bullet by the current frame's time: let there be one
    }

    engine::SceneObject* BulletTemplate() {
        engine::SceneObject* object = Template("PistolBullet");
        object->AddComponent<cubeshot::Bullet>()->SetConfig(bulletConfig);
        return object;
    }

    engine::SceneObject* ExplosionTemplate() {
        engine::SceneObject* object = Template("Explosion");
        auto* particles = object->AddComponent<engine::ParticleSystem>();
        particles->SetDuration(kExplosionTime);
        particles->SetPlayOnAwake(false);
        object->AddComponent<cubeshot::ExplosionParticles>();
        return object;
    }

    /// Takes a bullet from the pool, stands it at `from` turned towards `target` and launches it.
    cubeshot::Bullet& Fire(const engine::Vector3& target, float damage, float radius,
                           const engine::Vector3& from = kMuzzle) {
        engine::SceneObject* object = pooler->GetObject(cubeshot::PooledObjectType::PistolBullet);
        object->GetTransform().SetPositionAndRotation(from, engine::LookRotation(target - from));
        auto* bullet = object->GetComponent<cubeshot::Bullet>();
        bullet->Launch(damage, radius);
        return *bullet;
    }

    /// Seeds the world's generator so that the next launch draws `axes` for its cut.
    void SeedForAxes(cubeshot::AxesType axes) {
        for (std::uint32_t seed = 1;; ++seed) {
            engine::Random probe(seed);
            if (probe.Range(0, 2) == static_cast<int>(axes)) {
                world->GetRandom().Seed(seed);
                return;
            }
        }
    }

    /// Steps until the bullet is back in the pool (at most `seconds`).
    void StepUntilReturned(const cubeshot::Bullet& bullet, float seconds = 3.0f) {
        for (int frame = 0;
             frame < static_cast<int>(seconds / kFrame) && bullet.GetSceneObject().ActiveSelf(); ++frame)
            StepFrames();
    }

    std::shared_ptr<cubeshot::BulletConfig> bulletConfig;
};

}  // namespace weapons_test
