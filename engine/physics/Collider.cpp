/*
 * Ties a collider's settings to the physics system: enabling registers it, and later changes are
 * passed on through the body the system gave it. Setters store first and notify after, and skip
 * equal values.
 */
#include "engine/physics/Collider.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {

Collider::Collider(const Collider& other)
    : Component(other), center_(other.center_), isTrigger_(other.isTrigger_) {}

void Collider::SetIsTrigger(bool trigger) {
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    ShapeChanged();
}

void Collider::SetCenter(const Vector3& center) {
    if (center_ == center) return;
    center_ = center;
    ShapeChanged();
}

Rigidbody* Collider::attachedRigidbody() const {
    return body_ != nullptr ? body_->rigidbody : nullptr;
}

void Collider::ShapeChanged() {
    // Without a body, the new value is only stored.
    if (body_ != nullptr && system_ != nullptr) system_->ColliderChanged(*body_);
}

void Collider::OnEnable() {
    system_ = &PhysicsSystem::Of(GetWorld());
    system_->Register(*this);
}

void Collider::OnDisable() {
    // system_ stays set afterwards, so body_ is what tells whether the collider is registered.
    if (system_ != nullptr) system_->Unregister(*this);
}

void Collider::OnLayerChanged() {
    if (body_ != nullptr && system_ != nullptr) system_->BodyChanged(*body_);
}

}  // namespace engine
