#pragma once

#include "engine/physics/Collider.h"

namespace engine {

/// A sphere of `radius` around `center`; the largest axis of the object's scale scales it.
class SphereCollider final : public ComponentOf<SphereCollider, Collider> {
public:
    float radius() const { return radius_; }
    /// Negative radii are taken as their absolute values.
    void SetRadius(float radius);

    ColliderShape Shape(const Vector3& lossyScale) const override;

    void Fields(FieldVisitor& v) {
        Collider::Fields(v);
        v.Field("radius", radius_);
    }
    /// Content may give a negative radius: it reads as the setter takes it.
    void OnAfterDeserialize();

private:
    float radius_ = 0.5f;
};

}  // namespace engine
