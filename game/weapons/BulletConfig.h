#pragma once

#include <cstdint>

#include "engine/content/Fields.h"
#include "engine/core/Asset.h"
#include "engine/physics/PhysicsLayers.h"
#include "framework/PooledObjectType.h"

namespace cubeshot {

/// Settings of one kind of bullet: its flight, its push, its explosion and the two optional
/// random rules that shape its blast (a cut along one axis, less damage towards the rim).
/// Percent values are fractions of 1.
class BulletConfig : public engine::Asset {
public:
    /// Seconds a bullet whose ray found nothing flies before it goes back to the pool.
    float lifeTime = 2.0f;
    /// World units per second.
    float speed = 0.0f;
    float forceStrength = 0.0f;
    PooledObjectType explosionVfxObjectType = PooledObjectType::ExplosionVfx;
    /// Layers the launch ray and the blast query look at.
    std::uint32_t collisionLayerMask = 0;
    bool isActiveAxisRandom = false;
    float minRandomCutRadiusPercent = 0.0f;
    float maxRandomCutRadiusPercent = 0.0f;
    bool isActiveDamageRandom = false;
    float minRandomDamageRadiusPercent = 0.0f;
    float maxRandomDamageRadiusPercent = 0.0f;
    float minRandomDamagePercent = 0.0f;
    float maxRandomDamagePercent = 0.0f;

    float LifeTime() const { return lifeTime; }
    float Speed() const { return speed; }
    float ForceStrength() const { return forceStrength; }
    PooledObjectType ExplosionVfxObjectType() const { return explosionVfxObjectType; }
    std::uint32_t CollisionLayerMask() const { return collisionLayerMask; }
    bool IsActiveAxisRandom() const { return isActiveAxisRandom; }
    float MinRandomCutRadiusPercent() const { return minRandomCutRadiusPercent; }
    float MaxRandomCutRadiusPercent() const { return maxRandomCutRadiusPercent; }
    bool IsActiveDamageRandom() const { return isActiveDamageRandom; }
    float MinRandomDamageRadiusPercent() const { return minRandomDamageRadiusPercent; }
    float MaxRandomDamageRadiusPercent() const { return maxRandomDamageRadiusPercent; }
    float MinRandomDamagePercent() const { return minRandomDamagePercent; }
    float MaxRandomDamagePercent() const { return maxRandomDamagePercent; }

    void Fields(engine::FieldVisitor& v) {
        v.Field("lifeTime", lifeTime);
        v.Field("speed", speed);
        v.Field("forceStrength", forceStrength);
        v.Field("explosionVfxObjectType", explosionVfxObjectType);
        v.Field("collisionLayerMask", collisionLayerMask);
        v.Field("isActiveAxisRandom", isActiveAxisRandom);
        v.Field("minRandomCutRadiusPercent", minRandomCutRadiusPercent);
        v.Field("maxRandomCutRadiusPercent", maxRandomCutRadiusPercent);
        v.Field("isActiveDamageRandom", isActiveDamageRandom);
        v.Field("minRandomDamageRadiusPercent", minRandomDamageRadiusPercent);
        v.Field("maxRandomDamageRadiusPercent", maxRandomDamageRadiusPercent);
        v.Field("minRandomDamagePercent", minRandomDamagePercent);
        v.Field("maxRandomDamagePercent", maxRandomDamagePercent);
    }
};

}  // namespace cubeshot
