#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

/// Place of a scene object: local position, rotation and scale, and the parent/child hierarchy.
/// Every scene object has exactly one, created with it.
///
/// World values are computed from the parents and cached; `Version()` changes whenever the
/// world placement of this transform may have changed (its own or an ancestor's edit), so
/// systems such as physics can tell which transforms to sync.
class Transform final : public ComponentOf<Transform> {
public:
    Transform() = default;
    /// A copy has the same local values and no parent or children.
    Transform(const Transform& other);

    // Local values.
    const Vector3& localPosition() const { return localPosition_; }
    void SetLocalPosition(const Vector3& position);
    const Quaternion& localRotation() const { return localRotation_; }
    void SetLocalRotation(const Quaternion& rotation);
    const Vector3& localScale() const { return localScale_; }
    void SetLocalScale(const Vector3& scale);
    Vector3 localEulerAngles() const;
    void SetLocalEulerAngles(const Vector3& degrees);

    // World values.
    Vector3 position() const;
    void SetPosition(const Vector3& position);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& rotation);
    Vector3 eulerAngles() const;
    void SetEulerAngles(const Vector3& degrees);
    void SetPositionAndRotation(const Vector3& position, const Quaternion& rotation);
    /// The world scale, ignoring skew.
    Vector3 lossyScale() const;
    const Matrix4& localToWorldMatrix() const;
    const Matrix4& worldToLocalMatrix() const;

    Vector3 forward() const { return rotation() * Forward(); }
    Vector3 up() const { return rotation() * Up(); }
    Vector3 right() const { return rotation() * Right(); }

    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;
    Vector3 TransformDirection(const Vector3& local) const { return rotation() * local; }
    Vector3 InverseTransformDirection(const Vector3& world) const { return glm::inverse(rotation()) * world; }
    void Translate(const Vector3& delta) { SetPosition(position() + delta); }
    /// Rotates by Euler angles in local space.
    void Rotate(const Vector3& degrees) { SetLocalRotation(localRotation_ * EulerToQuaternion(degrees)); }
    void LookAt(const Vector3& target, const Vector3& worldUp = Up());

    // Hierarchy.
    Transform* parent() const { return parent_; }
    /// Reparents; with `worldPositionStays` the world placement is kept, otherwise the local one.
    /// A parent from another world, or one inside this transform's own subtree, is refused.
    bool SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    Transform* root();
    bool IsChildOf(const Transform& ancestor) const;
    Transform* Find(const std::string& childName) const;

    std::uint64_t Version() const { return version_; }

private:
    friend class SceneObject;
    friend class World;

    void MarkDirty();
    void UpdateWorld() const;

    Vector3 localPosition_{0.0f};
    Quaternion localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    Vector3 localScale_{1.0f};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;

    mutable bool dirty_ = true;
    mutable Matrix4 world_{1.0f};
    mutable Quaternion worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    // The inverse of world_, made when asked for: children placed in the world need it each time.
    mutable bool inverseDirty_ = true;
    mutable Matrix4 inverseWorld_{1.0f};
    std::uint64_t version_ = 1;
};

}  // namespace engine
