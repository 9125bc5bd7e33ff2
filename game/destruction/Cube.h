#pragma once

#include <memory>

#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/OwnedEvent.h"
#include "engine/core/Ref.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tween.h"
#include "framework/PooledObjectType.h"
#include "game/destruction/CubeConfig.h"

namespace engine {
class Transform;
}

namespace cubeshot {

/// One cube of a sculpture: kinematic and intact until its health runs out, then pushed loose.
///
/// Damage arrives in two steps from a bullet: `PreDamage` subtracts it when the bullet registers
/// its hits (a doomed cube stops being a target at once), `TakeDamage` shows it when the bullet
/// arrives (a wobble for a survivor, the knock-loose push for a doomed cube).
class Cube final : public engine::ComponentOf<Cube> {
public:
    /// Raised once per life of the cube, when it is knocked loose.
    engine::OwnedEvent<Cube> HitCallback;

    /// False once the cube's health has run out: it is no longer a target.
    bool CanHitting() const { return canTakeDamage; }
    engine::Transform& CachedTransform();
    float Health() const { return health; }
    float DefaultHealth() const { return defaultHealth; }
    bool IsTakeForce() const { return isTakeForce; }
    const std::shared_ptr<CubeConfig>& Config() const { return config; }
    engine::Rigidbody* Body() const { return rb.Get(); }

    /// Authoring step: stores the settings and gives the cube its kinematic body and a box
    /// collider one unit deep, unless it has a body already.
    void Setup(float health, std::shared_ptr<CubeConfig> cubeConfig);
    /// Back to a fresh, intact cube (the caller restores the place).
    void ResetData();
    /// Subtracts `damage` now; at 0 or below the cube moves to the fall layer and stops being a
    /// target, though it stays in place until `TakeDamage`.
    void PreDamage(float damage);
    /// Flashes the cube and wobbles it, or, the first time after its health ran out, makes it
    /// dynamic, pushes it with `force` (minus its forward vector) and raises `HitCallback`.
    void TakeDamage(engine::Vector3 force);

    Cube() = default;
    /// A copy (of a template) has the same settings and finds its own transform.
    Cube(const Cube& other);

    void Awake() override;
    void RemapReferences(const engine::CloneMap& map) override;

    void Fields(engine::FieldVisitor& v) {
        v.Field("config", config);
        v.Field("rb", rb);
        v.Field("defaultHealth", defaultHealth);
        v.Field("damageSignalObjectType", damageSignalObjectType);
    }

private:
    engine::Vector3 GetRandomDamageAngle();
    void PlayDamageSignal();
    void ChangePhysicsLayer(int targetLayerIndex);

    std::shared_ptr<CubeConfig> config;
    engine::Ref<engine::Rigidbody> rb;
    float defaultHealth = 0.0f;
    PooledObjectType damageSignalObjectType = PooledObjectType::DamageSignalBox;
    float health = 0.0f;
    bool canTakeDamage = true;
    bool isTakeForce = false;
    /// The cube's own transform: it lives exactly as long as the cube, and a copy starts without
    /// it (see the copy constructor), so the plain pointer never outlives what it points at.
    engine::Transform* attachedTransform = nullptr;
    /// The wobble in progress, if any; a new one replaces it.
    engine::Tween wobble;
};

}  // namespace cubeshot
