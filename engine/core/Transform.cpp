/*
 * Stores position, rotation and scale relative to the parent and derives world values from them on
 * demand. The placement setters end in MarkDirty, which flags the whole subtree; the world getters
 * call UpdateWorld, which rebuilds a flagged node after its parents. A dirty node therefore has
 * only dirty descendants, and one flag test is enough to reuse a cached matrix. World-space
 * setters convert into the parent's space and go through the local ones, while SetParent rewrites
 * the links as well.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/SceneObject.h"

namespace engine {

// Copies the local placement only; parent and child links stay with the source.
Transform::Transform(const Transform& other)
    : ComponentOf<Transform>(other),
      localPosition_(other.localPosition_),
      localRotation_(other.localRotation_),
      localScale_(other.localScale_) {}

void Transform::SetLocalPosition(const Vector3& position) {
    localPosition_ = position;
    MarkDirty();
}

void Transform::SetLocalRotation(const Quaternion& rotation) {
    // mat4_cast gives a pure rotation only for a unit quaternion.
    localRotation_ = glm::normalize(rotation);
    MarkDirty();
}

void Transform::SetLocalScale(const Vector3& scale) {
    localScale_ = scale;
    MarkDirty();
}

Vector3 Transform::localEulerAngles() const {
    return QuaternionToEuler(localRotation_);
}
void Transform::SetLocalEulerAngles(const Vector3& degrees) {
    SetLocalRotation(EulerToQuaternion(degrees));
}

void Transform::MarkDirty() {
    dirty_ = true;
    ++version_;
    // Leaves (cubes, popups, tweened pieces) are the common case: no walk, no allocation.
    if (children_.empty()) return;
    // Iterative: a sculpture root may hold thousands of children.
    std::vector<Transform*> stack(children_.begin(), children_.end());
    // Nodes that are already dirty are walked too, so every change raises the version_ of each
    // descendant.
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        t->dirty_ = true;
        ++t->version_;
        stack.insert(stack.end(), t->children_.begin(), t->children_.end());
    }
}

void Transform::UpdateWorld() const {
    if (!dirty_) return;
    // Scale applies first, then rotation, then translation: with position (1,0,0), no rotation and
    // scale 2, the local point (1,0,0) lands at (3,0,0).
    Matrix4 local = glm::translate(Matrix4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                    glm::scale(Matrix4(1.0f), localScale_);
    if (parent_ != nullptr) {
        parent_->UpdateWorld();
        world_ = parent_->world_ * local;
        worldRotation_ = glm::normalize(parent_->worldRotation_ * localRotation_);
    } else {
        world_ = local;
        worldRotation_ = localRotation_;
    }
    dirty_ = false;
    // The inverse is left to worldToLocalMatrix, which computes it on first use.
    inverseDirty_ = true;
}

const Matrix4& Transform::localToWorldMatrix() const {
    UpdateWorld();
    return world_;
}

const Matrix4& Transform::worldToLocalMatrix() const {
    UpdateWorld();
    if (inverseDirty_) {
        inverseWorld_ = glm::inverse(world_);
        inverseDirty_ = false;
    }
    return inverseWorld_;
}

Vector3 Transform::position() const {
    UpdateWorld();
    return Vector3(world_[3]);
}

void Transform::SetPosition(const Vector3& position) {
    if (parent_ == nullptr) {
        SetLocalPosition(position);
    } else {
        // Under an unrotated parent at (10,0,0) with scale 2, world (14,0,0) becomes local
        // (2,0,0).
        SetLocalPosition(Vector3(parent_->worldToLocalMatrix() * Vector4(position, 1.0f)));
    }
}

Quaternion Transform::rotation() const {
    UpdateWorld();
    return worldRotation_;
}

void Transform::SetRotation(const Quaternion& rotation) {
    if (parent_ == nullptr) {
        SetLocalRotation(rotation);
    } else {
        // Solves world = parent * local for local; quaternion products do not commute, so the
        // inverse goes on the left.
        SetLocalRotation(glm::inverse(parent_->rotation()) * rotation);
    }
}

Vector3 Transform::eulerAngles() const {
    return QuaternionToEuler(rotation());
}
void Transform::SetEulerAngles(const Vector3& degrees) {
    SetRotation(EulerToQuaternion(degrees));
}

void Transform::SetPositionAndRotation(const Vector3& position, const Quaternion& rotation) {
    SetRotation(rotation);
    SetPosition(position);
}

Vector3 Transform::lossyScale() const {
    const Matrix4& m = localToWorldMatrix();
    // Column lengths are never negative, so a scale of -2 reads as 2.
    return {glm::length(Vector3(m[0])), glm::length(Vector3(m[1])), glm::length(Vector3(m[2]))};
}

Vector3 Transform::TransformPoint(const Vector3& local) const {
    return Vector3(localToWorldMatrix() * Vector4(local, 1.0f));
}

Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
    return Vector3(worldToLocalMatrix() * Vector4(world, 1.0f));
}

void Transform::LookAt(const Vector3& target, const Vector3& worldUp) {
    SetRotation(LookRotation(target - position(), worldUp));
}

// Counts a transform as its own child, which lets SetParent refuse both loops and self-parenting.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t != nullptr; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

bool Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return true;
    if (parent != nullptr) {
        if (parent->IsChildOf(*this)) return false;
        if (parent->GetSceneObject().WorldPtr() != GetSceneObject().WorldPtr()) return false;
    }
    // Read before the links change, because the getters go through parent_.
    const Vector3 worldPosition = position();
    const Quaternion worldRotation = rotation();
    const Vector3 worldScale = lossyScale();
    SceneObject& self = GetSceneObject();
    if (self.WorldPtr() == nullptr) {
        // In a detached tree the parent owns its children until the world takes them.
        auto owned = std::static_pointer_cast<SceneObject>(self.shared_from_this());
        // `owned` keeps the object alive between leaving the old list and joining the new one.
        if (parent_ != nullptr) std::erase(parent_->GetSceneObject().detachedChildren_, owned);
        if (parent != nullptr) parent->GetSceneObject().detachedChildren_.push_back(owned);
    }
    if (parent_ != nullptr) std::erase(parent_->children_, this);
    parent_ = parent;
    if (parent_ != nullptr) parent_->children_.push_back(this);
    if (worldPositionStays) {
        if (parent_ == nullptr) {
            localPosition_ = worldPosition;
            localRotation_ = worldRotation;
            localScale_ = worldScale;
        } else {
            const Vector3 parentScale = parent_->lossyScale();
            localPosition_ = Vector3(parent_->worldToLocalMatrix() * Vector4(worldPosition, 1.0f));
            localRotation_ = glm::normalize(glm::inverse(parent_->rotation()) * worldRotation);
            // World scale 3 under a parent scale of 2 gives 1.5; the lower bound avoids dividing
            // by 0.
            localScale_ = worldScale / glm::max(parentScale, Vector3(1e-12f));
        }
    }
    // Comes before OnParentChanged, whose lifecycle calls may read world values and must find the
    // new links and flags.
    MarkDirty();
    GetSceneObject().OnParentChanged();
    return true;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<std::size_t>(index)];
}

int Transform::GetSiblingIndex() const {
    if (parent_ == nullptr) return 0;
    const auto& siblings = parent_->children_;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (parent_ == nullptr) return;
    auto& siblings = parent_->children_;
    std::erase(siblings, this);
    // Clamped after the removal, so the index counts the other siblings: in A B C D, moving A to 2
    // gives B C A D, and 99 puts it last.
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_ != nullptr) t = t->parent_;
    return t;
}

// Looks at direct children only; the first match wins, and null means there is none.
Transform* Transform::Find(const std::string& childName) const {
    for (Transform* child : children_)
        if (child->GetSceneObject().name() == childName) return child;
    return nullptr;
}

}  // namespace engine
