#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/physics/Bullet.h"
#include "engine/physics/Collider.h"

namespace engine {

class Rigidbody;
class Transform;

/// What a body is to the simulation.
enum class BodyMode : std::uint8_t {
    Static,     ///< a collider without a rigidbody
    Kinematic,  ///< moved by its transform only
    Dynamic,    ///< simulated ("live")
    Frozen,     ///< dynamic to the game, parked as a static collider by the debris handling
};

/// The physics system's record of one registered collider: its Bullet body and bookkeeping.
/// Owned by the `PhysicsSystem`; colliders and rigidbodies point at it while registered.
class PhysicsBody {
public:
    PhysicsBody(Collider& source, std::uint32_t bodyId);
    ~PhysicsBody();
    PhysicsBody(const PhysicsBody&) = delete;
    PhysicsBody& operator=(const PhysicsBody&) = delete;

    bool IsTrigger() const { return trigger; }
    /// Rebuilds the Bullet shape from the collider and the transform's scale.
    void RebuildShape();
    /// The Bullet pose of the collider centre for the transform's current placement.
    btTransform PoseFromTransform() const;
    /// Writes the simulated pose back to the transform.
    void WritePoseToTransform();
    /// The world-space bounds of the body's Bullet volume.
    void Bounds(btVector3& min, btVector3& max) const;

    // What queries and the pair filter read first, kept together.
    int layer = 0;         ///< the object's layer when the body was last built
    bool trigger = false;  ///< the collider's trigger flag when the body was last built
    BodyMode mode = BodyMode::Static;
    bool inWorld = false;
    ColliderShape geometry;
    Collider* collider;
    Rigidbody* rigidbody = nullptr;
    /// The object of the rigidbody this collider belongs to, itself or an ancestor (0: none):
    /// colliders of one body never collide with each other.
    int owner = 0;

    Transform* transform;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btRigidBody> rb;
    Vector3 scale{1.0f};       ///< the transform's lossy scale the shape was built for
    Vector3 offset{0.0f};      ///< the collider centre, scaled, in the object's rotated frame
    const std::uint32_t id;    ///< registration order; stable ordering for notifications
    std::size_t index = 0;     ///< slot in the system's body list
    std::ptrdiff_t live = -1;  ///< slot in the system's live list while dynamic

    // Debris handling.
    float calmTime = 0.0f;
    btVector3 wakeReference{0, 0, 0};  ///< where the body last woke its frozen neighbours
    bool disturbing = false;           ///< moving enough this step to wake frozen neighbours
    bool wakeQueued = false;
    btVector3 wokenAt{0, 0, 0};  ///< where it lay when it last became live
    // Pushes on it while frozen (see `DebrisSettings::pushFriction`), per unit of the load it bears.
    btVector3 push{0, 0, 0};  ///< the impulse live bodies put on it in this step
    bool pushed = false;      ///< `push` holds this step's sum
    float pushWoken = 0.0f;   ///< the push that woke it last (0: something else did)
    float pushHeld = 0.0f;    ///< the largest push it woke for and did not give way under, where it lies
};

/// The record behind a Bullet collision object, or null for objects we did not make.
inline PhysicsBody* BodyOf(const btCollisionObject* object) {
    return object == nullptr ? nullptr : static_cast<PhysicsBody*>(object->getUserPointer());
}

}  // namespace engine
