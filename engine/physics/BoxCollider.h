#pragma once

#include "engine/physics/Collider.h"

namespace engine {

/// A box of `size` around `center`, in the object's local space.
class BoxCollider final : public ComponentOf<BoxCollider, Collider> {
public:
    const Vector3& size() const { return size_; }
    /// Negative extents are taken as their absolute values.
    void SetSize(const Vector3& size);

    ColliderShape Shape(const Vector3& lossyScale) const override;

    void Fields(FieldVisitor& v) {
        Collider::Fields(v);
        v.Field("size", size_);
    }
    /// Content may give negative extents: they read as the setter takes them.
    void OnAfterDeserialize();

private:
    Vector3 size_{1.0f};
};

}  // namespace engine
