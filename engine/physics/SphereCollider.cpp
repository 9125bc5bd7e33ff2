/*
 * Describes a sphere by a non-negative radius and reports changes to it through `ShapeChanged`.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

namespace engine {

void SphereCollider::SetRadius(float radius) {
    const float fixed = std::abs(radius);
    if (fixed == radius_) return;
    radius_ = fixed;
    ShapeChanged();
}

void SphereCollider::OnAfterDeserialize() {
    radius_ = std::abs(radius_);
    ShapeChanged();
}

ColliderShape SphereCollider::Shape(const Vector3& lossyScale) const {
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Sphere;
    // A sphere cannot stretch, so the largest axis wins: radius 0.5 at scale (1, 3, 2) gives 1.5.
    shape.radius = radius_ * std::max(lossyScale.x, std::max(lossyScale.y, lossyScale.z));
    return shape;
}

}  // namespace engine
