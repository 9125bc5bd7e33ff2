#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/physics/DebrisSettings.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/TriggerTracker.h"

class btBroadphaseInterface;
struct btCollisionAlgorithmCreateFunc;
class btCollisionDispatcher;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
class btOverlapFilterCallback;
class btSequentialImpulseConstraintSolver;

namespace engine {

class Collider;
class ContactSolver;
class DebrisKeeper;
class PhysicsBody;
class Rigidbody;
class Transform;
enum class BodyMode : std::uint8_t;

/// Counts of the bodies in the simulation, by kind.
struct PhysicsStats {
    int bodies = 0;
    int statics = 0;
    int kinematic = 0;
    int live = 0;    ///< dynamic bodies being simulated
    int frozen = 0;  ///< dynamic bodies parked by the debris handling
    int triggerPairs = 0;
    /// Contact points between solid bodies after the last step: what the solver paid for, and a
    /// cost figure that, unlike a timing, is the same on every run.
    int contactPoints = 0;
    long long wakes = 0;    ///< frozen bodies woken so far
    long long freezes = 0;  ///< live bodies frozen so far
    long long fellOut = 0;  ///< bodies taken away below the kill height so far
};

/// The engine's own parts of a physics system that stand in for Bullet's.
struct PhysicsParts {
    bool boxContacts = true;  ///< box pairs through our contact routine (BoxBoxContact.h)
    /// Our dynamics world, broadphase (with its pair cache) and dispatcher: Bullet's, doing the
    /// same for less, though the broadphase's trees (and so the pairs' order) are shaped otherwise.
    bool world = true;
};

/// The world's 3D physics: a Bullet dynamics world stepped at the world's fixed step, the
/// bodies of every enabled collider, the layer collision matrix, trigger notifications and
/// queries.
///
/// Each fixed step: transforms changed by the engine are pushed to their bodies, the simulation
/// advances one step, dynamic bodies write their pose back, the debris handling freezes and
/// wakes bodies, then (with the physics world no longer changing) trigger enters and exits
/// are delivered to the components of both objects, exits first, and last the objects of
/// dynamic bodies below the kill height are deactivated (`DebrisSettings::killHeight`).
///
/// Queries see the bodies as of the last step or `SyncTransforms` (transforms moved since are
/// not seen until then).
class PhysicsSystem final : public WorldSystem {
    struct Key {};

public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    /// Made by `Of`, so a world never has two.
    PhysicsSystem(World& world, Key);
    ~PhysicsSystem() override;
    PhysicsSystem(const PhysicsSystem&) = delete;
    PhysicsSystem& operator=(const PhysicsSystem&) = delete;

    /// The world's physics system, added on first use.
    static PhysicsSystem& Of(World& world);

    /// Which of the engine's own parts the systems made from now on use in place of Bullet's, for
    /// comparisons with Bullet as it ships. Default: all of ours.
    static void UseParts(const PhysicsParts& parts);
    static PhysicsParts Parts();

    void FixedStep(float dt) override;

    Vector3 gravity() const { return gravity_; }
    void SetGravity(const Vector3& gravity);

    /// Layers collide with every layer at first; out-of-range layers are ignored.
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const { return !layers_.Collides(layerA, layerB); }
    const LayerCollisionMatrix& layerMatrix() const { return layers_; }
    /// Replaces the whole matrix; the bodies of layers whose row changed are put back awake.
    void SetLayerMatrix(const LayerCollisionMatrix& matrix);

    bool queriesHitTriggers() const { return queriesHitTriggers_; }
    void SetQueriesHitTriggers(bool hit) { queriesHitTriggers_ = hit; }

    const DebrisSettings& debrisSettings() const { return debris_; }
    /// Switching the handling off brings every frozen body back to life.
    void SetDebrisSettings(const DebrisSettings& settings);

    /// The first collider on `layerMask` along the ray, within `maxDistance`. A zero or
    /// non-finite direction, or a distance of 0 or less, hits nothing.
    bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                 float maxDistance = kInfinity, std::uint32_t layerMask = kAllLayers,
                 QueryTriggers triggers = QueryTriggers::UseGlobal) const;
    std::optional<RaycastHit> Raycast(const Vector3& origin, const Vector3& direction,
                                      float maxDistance = kInfinity, std::uint32_t layerMask = kAllLayers,
                                      QueryTriggers triggers = QueryTriggers::UseGlobal) const;

    /// Colliders on `layerMask` that touch or overlap the sphere.
    std::vector<Collider*> OverlapSphere(const Vector3& center, float radius,
                                         std::uint32_t layerMask = kAllLayers,
                                         QueryTriggers triggers = QueryTriggers::UseGlobal) const;
    /// The same into a caller-owned buffer: returns how many were stored; colliders beyond the
    /// buffer's size are left out.
    int OverlapSphereNonAlloc(const Vector3& center, float radius, std::span<Collider*> results,
                              std::uint32_t layerMask = kAllLayers,
                              QueryTriggers triggers = QueryTriggers::UseGlobal) const;

    /// Pushes every transform the engine moved to its body now, instead of at the next step.
    void SyncTransforms();

    PhysicsStats Stats() const;
    /// Bullet's world, for tools and measurements.
    btDiscreteDynamicsWorld& BulletWorld() { return *dynamics_; }

private:
    friend class Collider;
    friend class DebrisKeeper;
    friend class Rigidbody;

    struct SyncEntry {
        const Transform* transform;
        std::uint64_t version;
    };

    // Registration (called by the components).
    void Register(Collider& collider);
    void Unregister(Collider& collider);
    void AttachRigidbody(Rigidbody& rigidbody);
    void DetachRigidbody(Rigidbody& rigidbody);
    void ColliderChanged(PhysicsBody& body);
    void BodyChanged(PhysicsBody& body);

    // Bodies.
    BodyMode WantedMode(const PhysicsBody& body) const;
    /// Takes the body out of the simulation, sets it up as `mode` and puts it back.
    void Rebuild(PhysicsBody& body, BodyMode mode);
    void SyncBody(PhysicsBody& body);
    /// Frozen bodies in or touching the body's bounds will be woken before the next step.
    void Disturb(const PhysicsBody& body);
    /// Disturbs only what rests on top of `body`: the middle of its footprint, just above it.
    void DisturbAbove(const PhysicsBody& body);
    void Wake(PhysicsBody& body);
    void ApplySolverSettings();
    void SetLive(PhysicsBody& body, bool live);
    bool HitsTriggers(QueryTriggers triggers) const;

    void ScanContacts();
    void DeliverTriggerEvents();

    World& world_;
    Vector3 gravity_{0.0f, -9.81f, 0.0f};
    LayerCollisionMatrix layers_;
    DebrisSettings debris_;
    bool queriesHitTriggers_ = true;

    const PhysicsParts parts_;
    std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
    std::unique_ptr<btCollisionAlgorithmCreateFunc> boxBox_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<ContactSolver> contactSolver_;
    std::unique_ptr<btDiscreteDynamicsWorld> dynamics_;
    std::unique_ptr<btOverlapFilterCallback> filter_;
    std::unique_ptr<DebrisKeeper> keeper_;

    std::vector<std::unique_ptr<PhysicsBody>> bodies_;
    std::vector<SyncEntry> syncs_;  ///< parallel to bodies_, kept apart for a cache-friendly scan
    std::vector<PhysicsBody*> live_;
    std::uint32_t nextId_ = 1;
    long long wakes_ = 0;
    long long freezes_ = 0;
    long long removed_ = 0;
    int contactPoints_ = 0;

    /// True from the start of a fixed step until its trigger notifications are collected: no
    /// body may be added then (Bullet's lists and our scans of them are in use).
    bool stepping_ = false;
    TriggerTracker triggers_;
    std::vector<TriggerEvent> triggerEvents_;
    std::vector<TriggerEvent> delivering_;
};

}  // namespace engine
