/*
 * Keeps a body's settings and carries out velocity, force and sleep requests on the Bullet body.
 * Setters store the value and call `BodyChanged` only when it differs and a body is attached;
 * otherwise it just stays in the field. Velocity and force calls first bring a body in Frozen mode
 * back through `Wake`, then write to Bullet. Code that finds `body_` set uses `system_` unchecked,
 * so the two must be set and cleared together.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>

#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {

// `system_` and `body_` keep their null defaults: copying them would leave two components driving
// one body.
Rigidbody::Rigidbody(const Rigidbody& other)
    : ComponentOf<Rigidbody>(other),
      mass_(other.mass_),
      drag_(other.drag_),
      angularDrag_(other.angularDrag_),
      constraints_(other.constraints_),
      isKinematic_(other.isKinematic_),
      useGravity_(other.useGravity_),
      freezeWhenCalm_(other.freezeWhenCalm_) {}

void Rigidbody::OnEnable() {
    system_ = &PhysicsSystem::Of(GetWorld());
    system_->AttachRigidbody(*this);
}

void Rigidbody::OnDisable() {
    // A disable without a matching enable does nothing. The pointer is cleared only after
    // detaching, which needs it.
    if (system_ == nullptr) return;
    system_->DetachRigidbody(*this);
    system_ = nullptr;
}

void Rigidbody::OnAfterDeserialize() {
    mass_ = std::max(mass_, 1e-7f);
    drag_ = std::max(drag_, 0.0f);
    angularDrag_ = std::max(angularDrag_, 0.0f);
    // Keeps only the bits of `FreezeAll` (126): a stored 131 (128 + 2 + 1) becomes 2,
    // `FreezePositionX`.
    constraints_ = static_cast<RigidbodyConstraints>(
        static_cast<std::int32_t>(constraints_) & static_cast<std::int32_t>(RigidbodyConstraints::FreezeAll));
    if (body_ != nullptr) system_->BodyChanged(*body_);
}

namespace {

// The result tells the setters whether anything changed, so repeating a value does not reach the
// physics system.
template <class T>
bool Assign(T& field, const T& value) {
    if (field == value) return false;
    field = value;
    return true;
}

}  // namespace

void Rigidbody::SetMass(float mass) {
    // Clamped before the comparison, so a second `SetMass(0)` finds 1e-7 already stored and stops
    // there.
    if (Assign(mass_, std::max(mass, 1e-7f)) && body_ != nullptr) system_->BodyChanged(*body_);
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    if (Assign(isKinematic_, kinematic) && body_ != nullptr) system_->BodyChanged(*body_);
}

void Rigidbody::SetUseGravity(bool useGravity) {
    if (Assign(useGravity_, useGravity) && body_ != nullptr) system_->BodyChanged(*body_);
}

void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
    if (Assign(constraints_, constraints) && body_ != nullptr) system_->BodyChanged(*body_);
}

void Rigidbody::SetDrag(float drag) {
    if (Assign(drag_, std::max(drag, 0.0f)) && body_ != nullptr) system_->BodyChanged(*body_);
}

void Rigidbody::SetAngularDrag(float drag) {
    if (Assign(angularDrag_, std::max(drag, 0.0f)) && body_ != nullptr) system_->BodyChanged(*body_);
}

void Rigidbody::SetFreezeWhenCalm(bool freeze) {
    // Only switching off needs action: a body already parked has to come back to the simulation.
    if (Assign(freezeWhenCalm_, freeze) && !freeze) WakeUp();
}

Vector3 Rigidbody::velocity() const {
    if (body_ == nullptr || body_->mode != BodyMode::Dynamic) return Vector3(0.0f);
    return FromBullet(body_->rb->getLinearVelocity());
}

Vector3 Rigidbody::angularVelocity() const {
    if (body_ == nullptr || body_->mode != BodyMode::Dynamic) return Vector3(0.0f);
    return FromBullet(body_->rb->getAngularVelocity());
}

void Rigidbody::SetVelocity(const Vector3& velocity) {
    if (body_ == nullptr || isKinematic_) return;
    if (body_->mode == BodyMode::Frozen) {
        // Zero is what a frozen body already reports, so it can stay parked.
        if (velocity == Vector3(0.0f)) return;
        system_->Wake(*body_);
    }
    body_->rb->setLinearVelocity(ToBullet(velocity));
    // Bullet's velocity setters do not wake a sleeping body, and a sleeping body is not moved.
    body_->rb->activate(true);
}

void Rigidbody::SetAngularVelocity(const Vector3& velocity) {
    if (body_ == nullptr || isKinematic_) return;
    if (body_->mode == BodyMode::Frozen) {
        if (velocity == Vector3(0.0f)) return;
        system_->Wake(*body_);
    }
    body_->rb->setAngularVelocity(ToBullet(velocity));
    body_->rb->activate(true);
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    // A zero force returns before the wake, so it never disturbs a resting body.
    if (body_ == nullptr || isKinematic_ || force == Vector3(0.0f)) return;
    if (body_->mode == BodyMode::Frozen) system_->Wake(*body_);
    btRigidBody& rb = *body_->rb;
    const btVector3 f = ToBullet(force);
    switch (mode) {
        case ForceMode::Force:
            rb.applyCentralForce(f);
            break;
        case ForceMode::Acceleration:
            // Multiplying by the mass cancels Bullet's division by it: acceleration 3 on mass 4
            // applies force 12, and 12 / 4 is 3 again.
            rb.applyCentralForce(f * mass_);
            break;
        case ForceMode::Impulse:
            rb.applyCentralImpulse(f);
            break;
        case ForceMode::VelocityChange:
            // An impulse changes the velocity at once, where a force accumulates until the step;
            // the mass cancels as above.
            rb.applyCentralImpulse(f * mass_);
            break;
    }
    rb.activate(true);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    if (body_ == nullptr || isKinematic_ || torque == Vector3(0.0f)) return;
    if (body_->mode == BodyMode::Frozen) system_->Wake(*body_);
    btRigidBody& rb = *body_->rb;
    const btVector3 t = ToBullet(torque);
    switch (mode) {
        case ForceMode::Force:
            rb.applyTorque(t);
            break;
        // Inverting the world inverse inertia gives the inertia itself, so the resulting angular
        // acceleration equals `t` whatever the body's shape and mass.
        case ForceMode::Acceleration:
            rb.applyTorque(rb.getInvInertiaTensorWorld().inverse() * t);
            break;
        case ForceMode::Impulse:
            rb.applyTorqueImpulse(t);
            break;
        case ForceMode::VelocityChange:
            rb.applyTorqueImpulse(rb.getInvInertiaTensorWorld().inverse() * t);
            break;
    }
    rb.activate(true);
}

bool Rigidbody::IsSleeping() const {
    if (body_ == nullptr) return false;
    // The mode is tested first, so a frozen body counts as asleep whatever its Bullet activation
    // state.
    return body_->mode == BodyMode::Frozen || !body_->rb->isActive();
}

void Rigidbody::Sleep() {
    if (body_ == nullptr || body_->mode != BodyMode::Dynamic) return;
    // Velocities are cleared first, or the old motion would resume on waking.
    body_->rb->setLinearVelocity(btVector3(0, 0, 0));
    body_->rb->setAngularVelocity(btVector3(0, 0, 0));
    body_->rb->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    if (body_ == nullptr) return;
    if (body_->mode == BodyMode::Frozen) {
        system_->Wake(*body_);
    } else if (body_->mode == BodyMode::Dynamic) {
        body_->rb->activate(true);
    }
}

}  // namespace engine
