/*
 * Keeps the box's size non-negative however it is set, and halves the scaled size into the extents
 * the physics system takes.
 */
#include "engine/physics/BoxCollider.h"

namespace engine {

void BoxCollider::SetSize(const Vector3& size) {
    const Vector3 fixed = glm::abs(size);
    // Compared after the abs, so (-1, 2, 3) over (1, 2, 3) reports no change.
    if (fixed == size_) return;
    size_ = fixed;
    ShapeChanged();
}

void BoxCollider::OnAfterDeserialize() {
    size_ = glm::abs(size_);
    ShapeChanged();
}

ColliderShape BoxCollider::Shape(const Vector3& lossyScale) const {
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Box;
    shape.halfExtents = size_ * lossyScale * 0.5f;
    return shape;
}

}  // namespace engine
