/*
 * Rotates, shifts and clamps 3D vectors without keeping any state. The single-axis forms take
 * their vector by value and edit that copy, so the caller's vector stays as it was and the other
 * two components pass through.
 */
#pragma once

#include "engine/core/Math.h"
#include "framework/ClampValue.h"

namespace cubeshot {

/// Vector helpers; results are new vectors, the input is unchanged.
struct Vector3Extension {
    static engine::Vector3 Rotate(const engine::Vector3& v, const engine::Quaternion& rotation) {
        return rotation * v;
    }
    /// Euler angles in degrees, in the engine's order (Z, then X, then Y).
    static engine::Vector3 Rotate(const engine::Vector3& v, const engine::Vector3& angles) {
        // The angles become one quaternion first, so the result matches the overload above for
        // that same rotation.
        return engine::EulerToQuaternion(angles) * v;
    }
    // The number is applied to x, y and z alike: (1, 2, 3) with 2 gives (3, 4, 5).
    static engine::Vector3 Add(const engine::Vector3& v, float value) { return v + value; }
    static engine::Vector3 Sub(const engine::Vector3& v, float value) { return v - value; }
    static engine::Vector3 AddX(engine::Vector3 v, float value) {
        v.x += value;
        return v;
    }
    static engine::Vector3 AddY(engine::Vector3 v, float value) {
        v.y += value;
        return v;
    }
    static engine::Vector3 AddZ(engine::Vector3 v, float value) {
        v.z += value;
        return v;
    }
    static engine::Vector3 Clamp(const engine::Vector3& v, float min, float max) {
        return {ClampValue(v.x, min, max), ClampValue(v.y, min, max), ClampValue(v.z, min, max)};
    }
    // Each axis has its own limits: (5, -2, 3) between (0, 0, 0) and (4, 1, 9) gives (4, 0, 3).
    static engine::Vector3 Clamp(const engine::Vector3& v, const engine::Vector3& min,
                                 const engine::Vector3& max) {
        return {ClampValue(v.x, min.x, max.x), ClampValue(v.y, min.y, max.y), ClampValue(v.z, min.z, max.z)};
    }
    static engine::Vector3 ClampX(engine::Vector3 v, float min, float max) {
        v.x = ClampValue(v.x, min, max);
        return v;
    }
    static engine::Vector3 ClampY(engine::Vector3 v, float min, float max) {
        v.y = ClampValue(v.y, min, max);
        return v;
    }
    static engine::Vector3 ClampZ(engine::Vector3 v, float min, float max) {
        v.z = ClampValue(v.z, min, max);
        return v;
    }
};

}  // namespace cubeshot
