/*
 * Ties a collider to a Bullet rigid body and converts poses between the two. Building the shape
 * also stores the scaled centre offset, which both pose conversions use, so the shape must be
 * rebuilt when the scale or the collider changes.
 */
#include "engine/physics/PhysicsBody.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace engine {

PhysicsBody::PhysicsBody(Collider& source, std::uint32_t bodyId)
    : collider(&source), transform(&source.GetTransform()), id(bodyId) {
    // Comes first: the construction info needs the shape, and the starting pose needs the offset.
    // Zero mass makes the body static to begin with.
    RebuildShape();
    btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, shape.get());
    info.m_friction = 0.6f;
    info.m_restitution = 0.0f;
    rb = std::make_unique<btRigidBody>(info);
    rb->setUserPointer(this);
    rb->setWorldTransform(PoseFromTransform());
    rb->setInterpolationWorldTransform(rb->getWorldTransform());
}

// Members go in reverse order of declaration, so the rigid body is destroyed before the shape it
// points to.
PhysicsBody::~PhysicsBody() = default;

void PhysicsBody::RebuildShape() {
    // Mirrored objects have negative scale, but extents and radii must be positive.
    const Vector3 s = glm::abs(transform->lossyScale());
    scale = s;
    geometry = collider->Shape(s);
    offset = collider->center() * s;
    std::unique_ptr<btCollisionShape> fresh;
    if (geometry.kind == ColliderShape::Kind::Sphere) {
        fresh = std::make_unique<btSphereShape>(geometry.radius);
    } else {
        // Bullet keeps the margin inside the box, so the surface stays where it is drawn; very
        // thin boxes need a smaller margin than the default.
        const Vector3 h = glm::max(geometry.halfExtents, Vector3(1e-4f));
        auto box = std::make_unique<btBoxShape>(ToBullet(h));
        const float smallest = std::min(h.x, std::min(h.y, h.z));
        // A smallest half extent of 0.05 gets a margin of 0.025, leaving half of it as the box's
        // core.
        if (smallest < 0.08f) box->setMargin(smallest * 0.5f);
        fresh = std::move(box);
    }
    // The body is pointed at the new shape before the assignment below frees the old one.
    if (rb) rb->setCollisionShape(fresh.get());
    shape = std::move(fresh);
}

btTransform PhysicsBody::PoseFromTransform() const {
    const Quaternion rotation = transform->rotation();
    const Vector3 position = transform->position() + rotation * offset;
    return btTransform(ToBullet(rotation), ToBullet(position));
}

void PhysicsBody::WritePoseToTransform() {
    const btTransform& pose = rb->getWorldTransform();
    const Quaternion rotation = glm::normalize(FromBullet(pose.getRotation()));
    // Undoes PoseFromTransform: the offset is turned by the new rotation, then subtracted from the
    // collider's centre to give the object's origin.
    const Vector3 position = FromBullet(pose.getOrigin()) - rotation * offset;
    transform->SetPositionAndRotation(position, rotation);
}

void PhysicsBody::Bounds(btVector3& min, btVector3& max) const {
    shape->getAabb(rb->getWorldTransform(), min, max);
}

}  // namespace engine
