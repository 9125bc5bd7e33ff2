#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/weapons/AxesType.h"
#include "game/weapons/BulletConfig.h"

namespace engine {
class Collider;
class Transform;
}  // namespace engine

namespace cubeshot {

class Cube;
class DestructionController;

/// A pooled bullet that settles its outcome at launch: one ray picks the struck cube and fixes
/// the flight time, one blast query a frame later finds the cubes around it, and a frame after
/// that their damage is subtracted, so that other bullets already see them as doomed. On arrival
/// it explodes, pushes the registered cubes and goes back to the pool.
///
/// The timeline runs once per frame from `Update`, as two small state machines stepped in a
/// fixed order (registration first, then flight), so several bullets in flight interleave frame
/// by frame and nothing is allocated per shot:
///   launch frame   values drawn, ray cast, controller resolved, first flight step;
///   next frame     blast sphere queried;
///   frame after    damage subtracted (`PreDamage`);
///   arrival frame  explosion, pushes (`TakeDamage`), back to the pool.
/// Deactivating the bullet (returning it to the pool) ends both.
class Bullet final : public engine::ComponentOf<Bullet> {
public:
    /// Called by a weapon once the bullet stands at the muzzle, turned in the direction of flight.
    void Launch(float damage, float radius);

    const std::shared_ptr<BulletConfig>& Config() const { return config; }
    void SetConfig(std::shared_ptr<BulletConfig> bulletConfig) { config = std::move(bulletConfig); }

    // The state of the current shot, for the weapons and for inspection.
    AxesType CurrentRandomAxesType() const { return currentRandomAxesType; }
    float CurrentRandomCutRadiusPercent() const { return currentRandomCutRadiusPercent; }
    float CurrentRandomDamageRadiusPercent() const { return currentRandomDamageRadiusPercent; }
    float CurrentRandomDamagePercent() const { return currentRandomDamagePercent; }
    float FlyTimeToTarget() const { return flyTimeToTarget; }
    bool IsFlying() const { return flight != Flight::Idle; }
    bool IsRegisteringHits() const { return hitsRegistrationRoutine.phase != Registration::None; }
    const std::vector<engine::Ref<Cube>>& CollisionCubes() const { return collisionCubes; }

    void Update() override;
    void OnDisable() override;

    void Fields(engine::FieldVisitor& v) { v.Field("config", config); }

private:
    enum class Registration : std::uint8_t { None, QueryBlast, DamageCubes };
    enum class Flight : std::uint8_t { Idle, ToTarget, Lifetime };

    /// The hit registration in progress: which step comes next and what it works on.
    struct HitsRegistration {
        Registration phase = Registration::None;
        engine::Ref<engine::Transform> hitTransform;
        engine::Vector3 hitPosition{0.0f};
        /// Instance ids of the objects of the colliders found by the blast query, in order.
        std::vector<int> foundObjects;
    };

    bool TryCalculateHitsInfo();
    void StartHitsRegistration(engine::Transform& hitTransform);
    void HitsRegistrationStep();
    void QueryBlast();
    void RegisterCubes();
    void FlyingStep();
    void HitProcess();
    void DoDamage(Cube& cube);
    float CalculateDamage(engine::Vector3 hitPosition, engine::Vector3 cubePosition, float distance) const;
    bool CheckCutByCurrentAxes(engine::Vector3 hitPosition, engine::Vector3 targetPosition) const;
    float RandomizeDamageByRange(float range) const;
    static float DistanceLite(engine::Vector2 a, engine::Vector2 b);
    void ExplosionEffect();
    void SelfDestroy();
    void ResetData();

    std::shared_ptr<BulletConfig> config;
    AxesType currentRandomAxesType = AxesType::Vertical;
    float currentRandomCutRadiusPercent = 0.0f;
    float currentRandomDamageRadiusPercent = 0.0f;
    float currentRandomDamagePercent = 0.0f;
    float damage = 0.0f;
    float radius = 0.0f;
    float flyTimeToTarget = 0.0f;
    float currentFlyingTime = 0.0f;
    std::vector<engine::Ref<Cube>> collisionCubes;
    engine::Ref<DestructionController> destructionController;
    HitsRegistration hitsRegistrationRoutine;

    Flight flight = Flight::Idle;
    /// The frame whose timeline step has run (the launch frame counts as run).
    std::int64_t steppedFrame = -1;
    /// Reused by the blast query; grows when a query fills it.
    std::vector<engine::Collider*> queryBuffer;
};

}  // namespace cubeshot
