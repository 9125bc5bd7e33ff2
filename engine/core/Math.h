#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

/// World space is left-handed, Y up, +Z forward. Euler angles are degrees applied Z, then X,
/// then Y (so the rotation is Y * X * Z).
Quaternion EulerToQuaternion(const Vector3& degrees);
/// The inverse of `EulerToQuaternion`, each angle in [0, 360).
Vector3 QuaternionToEuler(const Quaternion& rotation);

inline Vector3 Forward() {
    return {0.0f, 0.0f, 1.0f};
}
inline Vector3 Up() {
    return {0.0f, 1.0f, 0.0f};
}
inline Vector3 Right() {
    return {1.0f, 0.0f, 0.0f};
}

/// The rotation whose forward is `forward` and whose up is as close to `up` as possible.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = Up());

}  // namespace engine
