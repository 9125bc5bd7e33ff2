#pragma once

#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class PhysicsBody;
class PhysicsSystem;
class Rigidbody;

/// The geometry a collider hands to the physics system, in world units (scale applied).
struct ColliderShape {
    enum class Kind { Box, Sphere };
    Kind kind = Kind::Box;
    Vector3 halfExtents{0.5f};  ///< boxes
    float radius = 0.5f;        ///< spheres
};

/// A collision volume on a scene object; the base of `BoxCollider` and `SphereCollider`.
///
/// Without a `Rigidbody` on its object the collider is static; with one, it is that body's
/// shape (one collider per body: compound bodies are not supported). A trigger collider does not
/// collide: it reports other colliders entering and leaving it, to the components of both objects,
/// after the physics step in which it happened. Triggers report colliders whose object carries a
/// `Rigidbody` (kinematic ones included), never other triggers or plain static colliders.
class Collider : public Component {
public:
    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);
    /// The centre of the volume in the object's local space.
    const Vector3& center() const { return center_; }
    void SetCenter(const Vector3& center);

    /// The body this collider belongs to, or null.
    Rigidbody* attachedRigidbody() const;

    /// The volume with the object's world scale applied.
    virtual ColliderShape Shape(const Vector3& lossyScale) const = 0;

    void OnEnable() override;
    void OnDisable() override;
    void OnLayerChanged() override;

    /// The configured fields every collider shares; derived descriptions list them first.
    /// Content fills a detached collider's members directly; on a registered one use the setters.
    void Fields(FieldVisitor& v) {
        v.Field("isTrigger", isTrigger_);
        v.Field("center", center_);
    }

protected:
    Collider() = default;
    /// A copy keeps the settings and belongs to no physics world.
    Collider(const Collider& other);
    /// Derived setters call this when the volume changes.
    void ShapeChanged();

private:
    friend class PhysicsSystem;

    PhysicsSystem* system_ = nullptr;
    PhysicsBody* body_ = nullptr;  ///< set by the physics system while registered
    Vector3 center_{0.0f};
    bool isTrigger_ = false;
};

}  // namespace engine
